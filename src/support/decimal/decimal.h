#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string>

// An exact decimal number (50 significant digits) for money, quantities and weights.
// Its text is plain: no exponent, no trailing zeros after the point ("12.5", "-3", "0").
class Decimal {
public:
    Decimal();
    Decimal(int value);
    Decimal(long long value);
    Decimal(const Decimal &other);
    Decimal &operator=(const Decimal &other);
    ~Decimal();

    // Parses decimal text ("12.50", "-3", "1e3", " 7 " is not accepted); nothing when it is not a number,
    // or not one of this program's amounts: 10^20 or more, or closer to zero than 10^-20.
    static std::optional<Decimal> tryParse(QStringView text);
    static std::optional<Decimal> tryParse(const std::string &text);
    // Parses decimal text; throws std::invalid_argument when it is not a number.
    static Decimal parse(QStringView text);
    // The nearest decimal to a binary floating-point value (by its shortest text).
    static Decimal fromDouble(double value);

    QString toString() const;
    std::string toStdString() const;
    double toDouble() const;
    // Truncated towards zero; clamps to the range of long long.
    long long toLongLong() const;

    bool isZero() const;
    bool isNegative() const;
    bool isInteger() const;
    int sign() const;

    Decimal operator-() const;
    Decimal operator+(const Decimal &other) const;
    Decimal operator-(const Decimal &other) const;
    Decimal operator*(const Decimal &other) const;
    // Division by zero gives zero (callers check their divisors).
    Decimal operator/(const Decimal &other) const;
    Decimal &operator+=(const Decimal &other);
    Decimal &operator-=(const Decimal &other);

    Decimal abs() const;
    // Largest integer not above / smallest integer not below the value.
    Decimal floor() const;
    Decimal ceil() const;
    // Rounded to `digits` places after the point, halves away from zero.
    Decimal round(int digits = 0) const;
    // Cut to `digits` places after the point, towards zero.
    Decimal truncate(int digits = 0) const;

    int compare(const Decimal &other) const;
    bool operator==(const Decimal &other) const { return compare(other) == 0; }
    bool operator!=(const Decimal &other) const { return compare(other) != 0; }
    bool operator<(const Decimal &other) const { return compare(other) < 0; }
    bool operator<=(const Decimal &other) const { return compare(other) <= 0; }
    bool operator>(const Decimal &other) const { return compare(other) > 0; }
    bool operator>=(const Decimal &other) const { return compare(other) >= 0; }

    struct Impl;

private:
    Impl &impl();
    const Impl &impl() const;

    static constexpr std::size_t kStorageSize = 64;
    alignas(8) unsigned char m_storage[kStorageSize];
};

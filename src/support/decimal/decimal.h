#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>

// An exact decimal number (50 significant digits) for money, quantities and weights.
// Its text is plain: no exponent, no trailing zeros after the point ("12.5", "-3", "0").
class Decimal {
public:
    Decimal() = default;
    Decimal(int value);
    Decimal(long long value);
    // Copies of amounts, the most common values, copy two integers.
    Decimal(const Decimal &other)
    {
        if (!other.m_impl.isShort()) {
            copyFloat(other);
        }
        m_impl.mantissa = other.m_impl.mantissa;
        m_impl.scale = other.m_impl.scale;
    }
    Decimal &operator=(const Decimal &other)
    {
        if (!other.m_impl.isShort()) {
            copyFloat(other);
        }
        m_impl.mantissa = other.m_impl.mantissa;
        m_impl.scale = other.m_impl.scale;
        return *this;
    }
    // The float needs no destruction.
    ~Decimal() = default;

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

    // The value as decimal.cpp keeps it: a short form (mantissa × 10^-scale), or, with scale -1,
    // a 50-digit float in the storage.
    struct Impl {
        std::int64_t mantissa = 0;
        std::int64_t scale = 0;
        alignas(8) unsigned char floatStorage[56];

        bool isShort() const { return scale >= 0; }
    };

private:
    // Makes this value's float a copy of `other`'s.
    void copyFloat(const Decimal &other);

    Impl m_impl;
};

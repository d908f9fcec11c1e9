#include "support/decimal/decimal.h"

#include <boost/multiprecision/cpp_dec_float.hpp>

#include <cmath>
#include <limits>
#include <new>
#include <sstream>
#include <stdexcept>

using Float = boost::multiprecision::cpp_dec_float_50;

struct Decimal::Impl {
    Float value;
};

static_assert(sizeof(Decimal::Impl) <= 64, "Decimal storage too small");
static_assert(alignof(Decimal::Impl) <= 8, "Decimal storage under-aligned");

namespace {

constexpr int kDigits = 50;

bool isDecimalText(const std::string &text)
{
    // Digits with an optional sign, point and exponent; nothing else.
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t expDigits = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0 || expDigits > 6) {
            return false;
        }
    }
    return i == n;
}

} // namespace

Decimal::Impl &Decimal::impl()
{
    return *std::launder(reinterpret_cast<Impl *>(m_storage));
}

const Decimal::Impl &Decimal::impl() const
{
    return *std::launder(reinterpret_cast<const Impl *>(m_storage));
}

Decimal::Decimal()
{
    new (m_storage) Impl{Float(0)};
}

Decimal::Decimal(int value)
{
    new (m_storage) Impl{Float(value)};
}

Decimal::Decimal(long long value)
{
    new (m_storage) Impl{Float(value)};
}

Decimal::Decimal(const Decimal &other)
{
    new (m_storage) Impl{other.impl().value};
}

Decimal &Decimal::operator=(const Decimal &other)
{
    impl().value = other.impl().value;
    return *this;
}

Decimal::~Decimal()
{
    impl().~Impl();
}

namespace {

// What an amount, a weight or a count of this program can be: below 10^20 (every 64-bit integer
// fits) and, unless zero, not below 10^-20. Anything else is no such number, and its plain text could run to a million digits
// ("1e999999").
bool isWithinBounds(const Float &value)
{
    if (value.is_zero()) {
        return true;
    }
    static const Float largest("1e20");
    static const Float smallest("1e-20");
    const Float magnitude = boost::multiprecision::abs(value);
    return magnitude < largest && magnitude >= smallest;
}

} // namespace

std::optional<Decimal> Decimal::tryParse(const std::string &text)
{
    if (!isDecimalText(text)) {
        return std::nullopt;
    }
    Decimal result;
    try {
        result.impl().value = Float(text);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    if (!boost::multiprecision::isfinite(result.impl().value)) {
        return std::nullopt;
    }
    if (text.size() > std::size_t(kDigits)) {
        // The float type keeps guard digits beyond the 50 it writes: a longer text is rounded to
        // what its written form holds, so that it reads back as the same number (and is bounded
        // as that number).
        result.impl().value = Float(result.toStdString());
    }
    if (!isWithinBounds(result.impl().value)) {
        return std::nullopt;
    }
    return result;
}

std::optional<Decimal> Decimal::tryParse(QStringView text)
{
    return tryParse(text.toUtf8().toStdString());
}

Decimal Decimal::parse(QStringView text)
{
    auto value = tryParse(text);
    if (!value) {
        throw std::invalid_argument("not a decimal number: " + text.toUtf8().toStdString());
    }
    return *value;
}

Decimal Decimal::fromDouble(double value)
{
    if (!std::isfinite(value)) {
        return Decimal();
    }
    std::ostringstream out;
    out.precision(std::numeric_limits<double>::max_digits10);
    out << value;
    // Prefer the shortest text that reads back as the same double.
    for (int precision = 1; precision <= std::numeric_limits<double>::max_digits10; ++precision) {
        std::ostringstream shortOut;
        shortOut.precision(precision);
        shortOut << value;
        if (std::stod(shortOut.str()) == value) {
            return tryParse(shortOut.str()).value_or(Decimal());
        }
    }
    return tryParse(out.str()).value_or(Decimal());
}

std::string Decimal::toStdString() const
{
    const Float &v = impl().value;
    if (v.is_zero()) {
        return "0";
    }
    // 50 significant digits in scientific form: "-d.ddd…e±xx".
    const std::string sci = v.str(kDigits - 1, std::ios_base::scientific);
    std::size_t pos = 0;
    bool negative = false;
    if (sci[pos] == '-') {
        negative = true;
        ++pos;
    }
    const std::size_t ePos = sci.find_first_of("eE");
    std::string digits;
    for (std::size_t i = pos; i < ePos; ++i) {
        if (sci[i] != '.') {
            digits += sci[i];
        }
    }
    const int exponent = std::stoi(sci.substr(ePos + 1));
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    if (digits == "0") {
        return "0";
    }
    std::string text;
    const int pointAt = exponent + 1; // number of digits before the point
    if (pointAt <= 0) {
        text = "0." + std::string(std::size_t(-pointAt), '0') + digits;
    } else if (std::size_t(pointAt) >= digits.size()) {
        text = digits + std::string(std::size_t(pointAt) - digits.size(), '0');
    } else {
        text = digits.substr(0, std::size_t(pointAt)) + "." + digits.substr(std::size_t(pointAt));
    }
    return negative ? "-" + text : text;
}

QString Decimal::toString() const
{
    return QString::fromStdString(toStdString());
}

double Decimal::toDouble() const
{
    return impl().value.convert_to<double>();
}

long long Decimal::toLongLong() const
{
    const Float t = boost::multiprecision::trunc(impl().value);
    if (t >= Float((std::numeric_limits<long long>::max)())) {
        return (std::numeric_limits<long long>::max)();
    }
    if (t <= Float((std::numeric_limits<long long>::min)())) {
        return (std::numeric_limits<long long>::min)();
    }
    return t.convert_to<long long>();
}

bool Decimal::isZero() const
{
    return impl().value.is_zero();
}

bool Decimal::isNegative() const
{
    return impl().value.sign() < 0;
}

bool Decimal::isInteger() const
{
    return boost::multiprecision::trunc(impl().value) == impl().value;
}

int Decimal::sign() const
{
    return impl().value.sign();
}

Decimal Decimal::operator-() const
{
    Decimal r(*this);
    r.impl().value = -impl().value;
    return r;
}

Decimal Decimal::operator+(const Decimal &other) const
{
    Decimal r(*this);
    r.impl().value += other.impl().value;
    return r;
}

Decimal Decimal::operator-(const Decimal &other) const
{
    Decimal r(*this);
    r.impl().value -= other.impl().value;
    return r;
}

Decimal Decimal::operator*(const Decimal &other) const
{
    Decimal r(*this);
    r.impl().value *= other.impl().value;
    return r;
}

Decimal Decimal::operator/(const Decimal &other) const
{
    if (other.isZero()) {
        return Decimal();
    }
    Decimal r(*this);
    r.impl().value /= other.impl().value;
    return r;
}

Decimal &Decimal::operator+=(const Decimal &other)
{
    impl().value += other.impl().value;
    return *this;
}

Decimal &Decimal::operator-=(const Decimal &other)
{
    impl().value -= other.impl().value;
    return *this;
}

Decimal Decimal::abs() const
{
    Decimal r(*this);
    r.impl().value = boost::multiprecision::abs(impl().value);
    return r;
}

Decimal Decimal::floor() const
{
    Decimal r(*this);
    r.impl().value = boost::multiprecision::floor(impl().value);
    return r;
}

Decimal Decimal::ceil() const
{
    Decimal r(*this);
    r.impl().value = boost::multiprecision::ceil(impl().value);
    return r;
}

Decimal Decimal::round(int digits) const
{
    const Float scale = boost::multiprecision::pow(Float(10), digits);
    Decimal r(*this);
    r.impl().value = boost::multiprecision::round(impl().value * scale) / scale;
    // Division by a power of ten may leave a tail beyond 50 digits; the text form is exact again.
    return tryParse(r.toStdString()).value_or(r);
}

Decimal Decimal::truncate(int digits) const
{
    const Float scale = boost::multiprecision::pow(Float(10), digits);
    Decimal r(*this);
    r.impl().value = boost::multiprecision::trunc(impl().value * scale) / scale;
    return tryParse(r.toStdString()).value_or(r);
}

int Decimal::compare(const Decimal &other) const
{
    return impl().value.compare(other.impl().value);
}

#include "support/decimal/decimal.h"

#include <boost/multiprecision/cpp_dec_float.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <sstream>
#include <stdexcept>
#include <vector>

using Float = boost::multiprecision::cpp_dec_float_50;

// The float is always there and decides every result. Beside it, a value that is mantissa ×
// 10^-scale with a mantissa below 2^55 and a scale of at most 20 (every amount, quantity and
// weight that a context carries) also keeps that short form, trailing zeros dropped, so that
// its text, which the JSON writer asks for most, needs no float formatting. Sums, differences
// and products of two such values keep it; any other change drops it (scale -1).
struct Decimal::Impl {
    Float value;
    std::int64_t mantissa : 56 = 0;
    std::int64_t scale : 8 = 0;

    bool isShort() const { return scale >= 0; }
    void setFloat(const Float &v)
    {
        value = v;
        scale = -1;
    }
};

static_assert(sizeof(Decimal::Impl) <= 64, "Decimal storage too small");
static_assert(alignof(Decimal::Impl) <= 8, "Decimal storage under-aligned");

namespace {

constexpr int kDigits = 50;
constexpr std::int64_t kShortLimit = (std::int64_t(1) << 55) - 1;
constexpr int kShortMaxScale = 20;

struct ShortForm {
    std::int64_t mantissa = 0;
    int scale = 0;
};

// The short form of an exact mantissa and scale, trailing zeros of the fraction dropped; none
// when it does not fit.
std::optional<ShortForm> shortForm(__int128 mantissa, int scale)
{
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    if (mantissa == 0) {
        return ShortForm{};
    }
    if (scale < 0 || scale > kShortMaxScale || mantissa > kShortLimit || mantissa < -kShortLimit) {
        return std::nullopt;
    }
    return ShortForm{std::int64_t(mantissa), scale};
}

// The mantissa scaled up to `scale` places, exact in 128 bits for this form's ranges.
__int128 scaledTo(std::int64_t mantissa, int from, int to)
{
    __int128 result = mantissa;
    for (int i = from; i < to; ++i) {
        result *= 10;
    }
    return result;
}

// Two short forms' mantissas at their common scale.
struct Aligned {
    __int128 left;
    __int128 right;
    int scale;
};

Aligned aligned(std::int64_t left, int leftScale, std::int64_t right, int rightScale)
{
    const int scale = std::max(leftScale, rightScale);
    return Aligned{scaledTo(left, leftScale, scale), scaledTo(right, rightScale, scale), scale};
}

std::string shortText(std::int64_t mantissa, int scale)
{
    const bool negative = mantissa < 0;
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(mantissa) : std::uint64_t(mantissa);
    std::string text = std::to_string(magnitude);
    if (scale > 0) {
        if (text.size() <= std::size_t(scale)) {
            text.insert(0, std::size_t(scale) + 1 - text.size(), '0');
        }
        text.insert(text.size() - std::size_t(scale), 1, '.');
    }
    if (negative) {
        text.insert(0, 1, '-');
    }
    return text;
}

// The short form of plain decimal text ("-12.50"); none for an exponent or too many digits.
std::optional<ShortForm> shortFormOfText(const std::string &text)
{
    __int128 mantissa = 0;
    int scale = 0;
    bool negative = false;
    bool afterPoint = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 0 && (c == '-' || c == '+')) {
            negative = c == '-';
        } else if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + (c - '0');
            if (afterPoint) {
                ++scale;
            }
            if (mantissa > kShortLimit * __int128(1000000)) {
                return std::nullopt; // beyond the form even if zeros follow
            }
        } else {
            return std::nullopt;
        }
    }
    return shortForm(negative ? -mantissa : mantissa, scale);
}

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
    impl().mantissa = value;
}

Decimal::Decimal(long long value)
{
    new (m_storage) Impl{Float(value)};
    if (value > kShortLimit || value < -kShortLimit) {
        impl().scale = -1;
    } else {
        impl().mantissa = value;
    }
}

Decimal::Decimal(const Decimal &other)
{
    new (m_storage) Impl(other.impl());
}

Decimal &Decimal::operator=(const Decimal &other)
{
    impl() = other.impl();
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

namespace {

// 10^-scale for the short form's scales, exact in the float's decimal digits.
const Float &negativePowerOfTen(int scale)
{
    static const std::vector<Float> powers = [] {
        std::vector<Float> table;
        for (int i = 0; i <= kShortMaxScale; ++i) {
            table.emplace_back("1e-" + std::to_string(i));
        }
        return table;
    }();
    return powers[std::size_t(scale)];
}

} // namespace

std::optional<Decimal> Decimal::tryParse(const std::string &text)
{
    if (!isDecimalText(text)) {
        return std::nullopt;
    }
    Decimal result;
    if (const auto form = shortFormOfText(text)) {
        // Within the bounds by its form; the float is the exact product, not a text to read.
        result.impl().setFloat(Float(form->mantissa) * negativePowerOfTen(form->scale));
        result.impl().mantissa = form->mantissa;
        result.impl().scale = form->scale;
        return result;
    }
    try {
        result.impl().setFloat(Float(text));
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
        result.impl().setFloat(Float(result.toStdString()));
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
    if (impl().isShort()) {
        return shortText(impl().mantissa, int(impl().scale));
    }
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
    if (impl().isShort()) {
        return impl().mantissa == 0;
    }
    return impl().value.is_zero();
}

bool Decimal::isNegative() const
{
    return sign() < 0;
}

bool Decimal::isInteger() const
{
    if (impl().isShort()) {
        return impl().scale == 0;
    }
    return boost::multiprecision::trunc(impl().value) == impl().value;
}

int Decimal::sign() const
{
    if (impl().isShort()) {
        return impl().mantissa < 0 ? -1 : impl().mantissa > 0 ? 1 : 0;
    }
    return impl().value.sign();
}

namespace {

enum class ShortOp { Add, Subtract, Multiply };

// The short form of a sum, difference or product of two short forms, when it has one.
std::optional<ShortForm> shortResult(const Decimal::Impl &a, const Decimal::Impl &b, ShortOp op)
{
    if (!a.isShort() || !b.isShort()) {
        return std::nullopt;
    }
    const int aScale = int(a.scale);
    const int bScale = int(b.scale);
    if (op == ShortOp::Multiply) {
        return shortForm(__int128(a.mantissa) * __int128(b.mantissa), aScale + bScale);
    }
    const Aligned both = aligned(a.mantissa, aScale, b.mantissa, bScale);
    return shortForm(op == ShortOp::Add ? both.left + both.right : both.left - both.right, both.scale);
}

void keepShort(Decimal::Impl &target, const std::optional<ShortForm> &form)
{
    if (form) {
        target.mantissa = form->mantissa;
        target.scale = form->scale;
    }
}

} // namespace

Decimal Decimal::operator-() const
{
    Decimal r(*this);
    r.impl().value = -impl().value;
    // The short form's mantissa range is symmetric.
    r.impl().mantissa = -impl().mantissa;
    return r;
}

Decimal Decimal::operator+(const Decimal &other) const
{
    Decimal r(*this);
    r += other;
    return r;
}

Decimal Decimal::operator-(const Decimal &other) const
{
    Decimal r(*this);
    r -= other;
    return r;
}

Decimal Decimal::operator*(const Decimal &other) const
{
    const auto form = shortResult(impl(), other.impl(), ShortOp::Multiply);
    Decimal r(*this);
    r.impl().setFloat(impl().value * other.impl().value);
    keepShort(r.impl(), form);
    return r;
}

Decimal Decimal::operator/(const Decimal &other) const
{
    if (other.isZero()) {
        return Decimal();
    }
    Decimal r(*this);
    r.impl().setFloat(impl().value / other.impl().value);
    return r;
}

Decimal &Decimal::operator+=(const Decimal &other)
{
    const auto form = shortResult(impl(), other.impl(), ShortOp::Add);
    impl().setFloat(impl().value + other.impl().value);
    keepShort(impl(), form);
    return *this;
}

Decimal &Decimal::operator-=(const Decimal &other)
{
    const auto form = shortResult(impl(), other.impl(), ShortOp::Subtract);
    impl().setFloat(impl().value - other.impl().value);
    keepShort(impl(), form);
    return *this;
}

Decimal Decimal::abs() const
{
    return isNegative() ? -*this : *this;
}

Decimal Decimal::floor() const
{
    Decimal r(*this);
    r.impl().setFloat(boost::multiprecision::floor(impl().value));
    return r;
}

Decimal Decimal::ceil() const
{
    Decimal r(*this);
    r.impl().setFloat(boost::multiprecision::ceil(impl().value));
    return r;
}

Decimal Decimal::round(int digits) const
{
    if (impl().isShort() && digits >= 0 && impl().scale <= digits) {
        return *this;
    }
    const Float scale = boost::multiprecision::pow(Float(10), digits);
    Decimal r(*this);
    r.impl().setFloat(boost::multiprecision::round(impl().value * scale) / scale);
    // Division by a power of ten may leave a tail beyond 50 digits; the text form is exact again.
    return tryParse(r.toStdString()).value_or(r);
}

Decimal Decimal::truncate(int digits) const
{
    if (impl().isShort() && digits >= 0 && impl().scale <= digits) {
        return *this;
    }
    const Float scale = boost::multiprecision::pow(Float(10), digits);
    Decimal r(*this);
    r.impl().setFloat(boost::multiprecision::trunc(impl().value * scale) / scale);
    return tryParse(r.toStdString()).value_or(r);
}

int Decimal::compare(const Decimal &other) const
{
    if (impl().isShort() && other.impl().isShort()) {
        const Aligned both = aligned(impl().mantissa, int(impl().scale), other.impl().mantissa, int(other.impl().scale));
        return both.left < both.right ? -1 : both.left > both.right ? 1 : 0;
    }
    return impl().value.compare(other.impl().value);
}

#include "support/decimal/decimal.h"

#include <boost/multiprecision/cpp_dec_float.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <vector>

using Float = boost::multiprecision::cpp_dec_float_50;

// A value that is mantissa × 10^-scale with a mantissa below 2^55 and a scale of at most 20
// (every amount, quantity and weight that a context carries) is kept in that short form alone,
// trailing zeros dropped: reading, writing, copying, comparing, adding and multiplying such values
// needs no float. Any other value is the float (scale -1), and a short value is turned into the
// float, exactly, only where an operation has no short result.
static_assert(sizeof(Float) <= sizeof(Decimal::Impl::floatStorage), "Decimal's float storage too small");
static_assert(alignof(Float) <= 8, "Decimal's float storage under-aligned");

namespace {

Float &floatOf(Decimal::Impl &impl)
{
    return *std::launder(reinterpret_cast<Float *>(impl.floatStorage));
}

const Float &floatOf(const Decimal::Impl &impl)
{
    return *std::launder(reinterpret_cast<const Float *>(impl.floatStorage));
}

void setFloat(Decimal::Impl &impl, const Float &value)
{
    if (impl.isShort()) {
        new (impl.floatStorage) Float(value);
    } else {
        floatOf(impl) = value;
    }
    impl.scale = -1;
}

void setShort(Decimal::Impl &impl, std::int64_t mantissa, int scale)
{
    impl.mantissa = mantissa;
    impl.scale = scale;
}

Float asFloat(const Decimal::Impl &impl);

} // namespace
static_assert(std::is_trivially_destructible_v<Float>, "the float is left without destruction");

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
    // Written from the last digit backwards: at most 17 digits, 20 places, a point and a sign.
    char buffer[48];
    char *const end = buffer + sizeof buffer;
    char *at = end;
    const bool negative = mantissa < 0;
    std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(mantissa) : std::uint64_t(mantissa);
    int written = 0;
    do {
        *--at = char('0' + magnitude % 10);
        magnitude /= 10;
        if (++written == scale) {
            *--at = '.';
        }
    } while (magnitude != 0 || written < scale);
    if (scale > 0 && *at == '.') {
        *--at = '0';
    }
    if (negative) {
        *--at = '-';
    }
    return std::string(at, end);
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

Decimal::Decimal(int value)
{
    setShort(m_impl, value, 0);
}

Decimal::Decimal(long long value)
{
    if (value > kShortLimit || value < -kShortLimit) {
        setFloat(m_impl, Float(value));
    } else {
        setShort(m_impl, value, 0);
    }
}

void Decimal::copyFloat(const Decimal &other)
{
    setFloat(m_impl, floatOf(other.m_impl));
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

namespace {

Float asFloat(const Decimal::Impl &impl)
{
    if (!impl.isShort()) {
        return floatOf(impl);
    }
    if (impl.scale == 0) {
        return Float(impl.mantissa);
    }
    // Exact: the mantissa has at most 17 digits and the power of ten one.
    return Float(impl.mantissa) * negativePowerOfTen(int(impl.scale));
}

} // namespace

std::optional<Decimal> Decimal::tryParse(const std::string &text)
{
    if (!isDecimalText(text)) {
        return std::nullopt;
    }
    Decimal result;
    if (const auto form = shortFormOfText(text)) {
        // Within the bounds by its form.
        setShort(result.m_impl, form->mantissa, form->scale);
        return result;
    }
    try {
        setFloat(result.m_impl, Float(text));
    } catch (const std::exception &) {
        return std::nullopt;
    }
    if (!boost::multiprecision::isfinite(floatOf(result.m_impl))) {
        return std::nullopt;
    }
    if (text.size() > std::size_t(kDigits)) {
        // The float type keeps guard digits beyond the 50 it writes: a longer text is rounded to
        // what its written form holds, so that it reads back as the same number (and is bounded
        // as that number).
        setFloat(result.m_impl, Float(result.toStdString()));
    }
    if (!isWithinBounds(floatOf(result.m_impl))) {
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
    if (m_impl.isShort()) {
        return shortText(m_impl.mantissa, int(m_impl.scale));
    }
    const Float &v = floatOf(m_impl);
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
    return asFloat(m_impl).convert_to<double>();
}

long long Decimal::toLongLong() const
{
    if (m_impl.isShort() && m_impl.scale == 0) {
        return m_impl.mantissa;
    }
    const Float t = boost::multiprecision::trunc(asFloat(m_impl));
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
    if (m_impl.isShort()) {
        return m_impl.mantissa == 0;
    }
    return floatOf(m_impl).is_zero();
}

bool Decimal::isNegative() const
{
    return sign() < 0;
}

bool Decimal::isInteger() const
{
    if (m_impl.isShort()) {
        return m_impl.scale == 0;
    }
    return boost::multiprecision::trunc(floatOf(m_impl)) == floatOf(m_impl);
}

int Decimal::sign() const
{
    if (m_impl.isShort()) {
        return m_impl.mantissa < 0 ? -1 : m_impl.mantissa > 0 ? 1 : 0;
    }
    return floatOf(m_impl).sign();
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

// The result of an operation: its short form when it has one, else the float it computes.
template <class Compute>
void setResult(Decimal::Impl &target, const std::optional<ShortForm> &form, Compute &&compute)
{
    if (form) {
        setShort(target, form->mantissa, form->scale);
    } else {
        setFloat(target, compute());
    }
}

} // namespace

Decimal Decimal::operator-() const
{
    Decimal r(*this);
    if (m_impl.isShort()) {
        // The short form's mantissa range is symmetric.
        r.m_impl.mantissa = -m_impl.mantissa;
    } else {
        floatOf(r.m_impl) = -floatOf(m_impl);
    }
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
    const auto form = shortResult(m_impl, other.m_impl, ShortOp::Multiply);
    Decimal r;
    setResult(r.m_impl, form, [&] { return asFloat(m_impl) * asFloat(other.m_impl); });
    return r;
}

Decimal Decimal::operator/(const Decimal &other) const
{
    if (other.isZero()) {
        return Decimal();
    }
    Decimal r;
    setFloat(r.m_impl, asFloat(m_impl) / asFloat(other.m_impl));
    return r;
}

Decimal &Decimal::operator+=(const Decimal &other)
{
    const auto form = shortResult(m_impl, other.m_impl, ShortOp::Add);
    setResult(m_impl, form, [&] { return asFloat(m_impl) + asFloat(other.m_impl); });
    return *this;
}

Decimal &Decimal::operator-=(const Decimal &other)
{
    const auto form = shortResult(m_impl, other.m_impl, ShortOp::Subtract);
    setResult(m_impl, form, [&] { return asFloat(m_impl) - asFloat(other.m_impl); });
    return *this;
}

Decimal Decimal::abs() const
{
    return isNegative() ? -*this : *this;
}

Decimal Decimal::floor() const
{
    if (isInteger()) {
        return *this;
    }
    Decimal r;
    setFloat(r.m_impl, boost::multiprecision::floor(asFloat(m_impl)));
    return r;
}

Decimal Decimal::ceil() const
{
    if (isInteger()) {
        return *this;
    }
    Decimal r;
    setFloat(r.m_impl, boost::multiprecision::ceil(asFloat(m_impl)));
    return r;
}

Decimal Decimal::round(int digits) const
{
    if (m_impl.isShort() && digits >= 0 && m_impl.scale <= digits) {
        return *this;
    }
    const Float scale = boost::multiprecision::pow(Float(10), digits);
    Decimal r;
    setFloat(r.m_impl, boost::multiprecision::round(asFloat(m_impl) * scale) / scale);
    // Division by a power of ten may leave a tail beyond 50 digits; the text form is exact again.
    return tryParse(r.toStdString()).value_or(r);
}

Decimal Decimal::truncate(int digits) const
{
    if (m_impl.isShort() && digits >= 0 && m_impl.scale <= digits) {
        return *this;
    }
    const Float scale = boost::multiprecision::pow(Float(10), digits);
    Decimal r;
    setFloat(r.m_impl, boost::multiprecision::trunc(asFloat(m_impl) * scale) / scale);
    return tryParse(r.toStdString()).value_or(r);
}

int Decimal::compare(const Decimal &other) const
{
    if (m_impl.isShort() && other.m_impl.isShort()) {
        const Aligned both = aligned(m_impl.mantissa, int(m_impl.scale), other.m_impl.mantissa, int(other.m_impl.scale));
        return both.left < both.right ? -1 : both.left > both.right ? 1 : 0;
    }
    return asFloat(m_impl).compare(asFloat(other.m_impl));
}

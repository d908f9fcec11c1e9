// What one redraw of the order view and the promotion bar costs in text work: formatting the
// amounts of a 100-line order (line cost and quantity, two modifiers each, the summary) and
// parsing the marked-up names of 20 promotions. Prints the median time of each in microseconds.
// Usage: bench_price_and_markup [samples]

#include "core/models/app_context/promotion.h"
#include "core/tools/tools_mapper_decimal.h"
#include "support/tools/tools_mapper.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Each line adds six amounts: its cost, its quantity, then a price and a quantity for both
// modifiers. That makes 600 for the order.
std::vector<Decimal> orderAmounts()
{
    std::vector<Decimal> amounts;
    for (int line = 0; line < 100; ++line) {
        const int kopecks = 19000 + line * 7317 % 600000;
        // The remainder is padded to two digits: 5 kopecks must become ".05", as ".5" would mean
        // fifty.
        amounts.push_back(Decimal::parse(QStringLiteral("%1.%2").arg(kopecks / 100).arg(kopecks % 100, 2, 10, QLatin1Char('0'))));
        amounts.push_back(Decimal(1 + line % 3));
        for (int modifier = 0; modifier < 2; ++modifier) {
            amounts.push_back(Decimal(25 + (line + modifier) * 13 % 90));
            amounts.push_back(Decimal(1));
        }
    }
    return amounts;
}

QList<Promotion> promotions()
{
    // In the last name `\\n` is a backslash followed by the letter n, not a line feed.
    const QStringList names = {
        QStringLiteral("Скидка @GENERAL@20%@GENERAL@ на пиццу"),
        QStringLiteral("!code!SUMMER24!code! Второй ролл @GREEN@в подарок@GREEN@"),
        QStringLiteral("Комбо дня/nот 1 200 ₽ @SECONDARY_V2@выгодно@SECONDARY_V2@"),
        QStringLiteral("Кофе + десерт\\n@BASIC_3@−15%@BASIC_3@ !hide!внутренний код 77!hide!"),
    };
    QList<Promotion> result;
    // The four names are used in turn, so each occurs five times among the 20.
    for (int i = 0; i < 20; ++i) {
        Promotion promotion;
        promotion.name = names[i % names.size()];
        result.append(promotion);
    }
    return result;
}

// Needs at least one sample. For an even count it takes the upper middle value: index 100 of the
// default 200.
template <class F>
double medianMicros(int samples, F &&work)
{
    std::vector<double> times;
    for (int i = 0; i < samples; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const std::vector<Decimal> amounts = orderAmounts();
    const QList<Promotion> promos = promotions();
    // Collects a number from each result, so that the compiler cannot drop the measured calls as
    // unused.
    qsizetype sink = 0;

    const double order = medianMicros(samples, [&] {
        // Starts from zero in each sample. It adds up quantities as well as prices, so it serves
        // as a large amount to format, not as a real order total.
        Decimal total;
        for (const Decimal &amount : amounts) {
            sink += ToolsMapperDecimal::roundPrice_optionalDot(amount).size();
            total += amount;
        }
        sink += ToolsMapperDecimal::roundPrice_optionalDot(total).size();
        sink += ToolsMapperDecimal::decimalPlaces(ToolsMapperDecimal::roundByRule(total, RoundingRule::down));
        sink += ToolsMapper::roundPrice_optionalDot(1234.5).size();
    });
    const double names = medianMicros(samples, [&] {
        for (const Promotion &promotion : promos) {
            sink += promotion.getNameTextItems(3).size();
        }
    });

    std::printf("order amounts (%zu amounts + summary): %.1f us median\n", amounts.size(), order);
    std::printf("promotion names (%lld names): %.1f us median\n", static_cast<long long>(promos.size()), names);
    // Using `sink` in the exit code keeps the sums alive; the program ends with 0 unless they come
    // to zero.
    return sink == 0 ? 1 : 0;
}

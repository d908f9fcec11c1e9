// Decoding and encoding of a large display context: 100 order lines with modifiers, promotions
// and recommendations. Prints the median time per decode (text to AppContext) and per encode
// (AppContext to text) in microseconds. Usage: bench_context_codec [samples [decode|encode]]; with
// "decode" or "encode" it only runs that, many times over, for a profiler.

#include "core/models/app_context/app_context.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Builds one fixed AppContext from small seeded helpers, so that every run measures the same data,
// and encodes it once to get the text that the decoder is fed. Before any timing, main checks that
// this text decodes back to an equal context and that the encoder writes the same bytes as the
// JSON tree's own dump. It then either loops over one direction or takes medians of both and of
// parsing alone. Each measured call adds to a shared sum that decides the exit code, which keeps
// the work from being optimised away.
const char *const kDishes[] = {
    "Плов чайханский",  "Лагман уйгурский",       "Манты с бараниной",    "Шурпа",
    "Самса с курицей",  "Борщ с пампушками",      "Пельмени сибирские",   "Салат «Оливье»",
    "Шашлык из телятины", "Чебурек с сыром",      "Хачапури по-аджарски", "Вареники с вишней",
    "Сырники со сметаной", "Чай зелёный с жасмином", "Морс клюквенный",  "Медовик",
};

const char *const kModifiers[] = {
    "Двойная порция мяса", "Без лука", "Острый соус", "Сметана", "Зелень", "Сырный бортик",
};

// Goes through text, so the amount never passes through a binary fraction. Expects zero or more
// kopecks, as a negative remainder would put a second minus sign after the point.
Decimal money(int kopecks)
{
    // The remainder is padded to two digits: 2505 gives "25.05", where without the padding it
    // would read "25.5".
    return Decimal::parse(QString::number(kopecks / 100) + QLatin1Char('.')
                          + QStringLiteral("%1").arg(kopecks % 100, 2, 10, QLatin1Char('0')));
}

// The same seed gives the same item. Seed 3 takes name 3, quantity 2 and price 29.11 (2500 + 411
// kopecks), so its cost is 58.22.
ModifierItem modifier(int seed)
{
    ModifierItem item;
    item.name = QString::fromUtf8(kModifiers[seed % 6]);
    item.quantity = Decimal(1 + seed % 2);
    // The remainder is taken of the product before the addition, which keeps prices between 25.00
    // and 114.99.
    item.price = money(2500 + seed * 137 % 9000);
    item.cost = item.price * item.quantity;
    return item;
}

// The cost covers the dish alone, without its modifiers. Seed 5 gives quantity 3 at 226.55, a cost
// of 679.65 and one modifier.
ProductItem product(int seed)
{
    ProductItem item;
    item.name = QString::fromUtf8(kDishes[seed % 16]) + QStringLiteral(", порция %1").arg(seed);
    // Every seventh seed is a half portion, so that fractional quantities are in the text as well
    // as whole ones.
    item.quantity = seed % 7 == 0 ? Decimal::parse(u"0.5") : Decimal(1 + seed % 3);
    item.price = money(19000 + seed * 731 % 60000);
    item.cost = item.price * item.quantity;
    // Between none and three modifiers, so lists of different lengths, empty ones included, go
    // through the codec.
    for (int i = 0; i < seed % 4; ++i) {
        item.modifiers.append(modifier(seed + i));
    }
    return item;
}

// No randomness or clock goes in, so timings of separate runs are of the same context.
AppContext largeContext()
{
    AppContext context;
    context.terminalId = QStringLiteral("5b1f0a7e-3c2d-4e8f-9a61-0c7d2e4f8b13");
    context.greetingText = QStringLiteral("Добро пожаловать в «Чайхону №1»!");
    context.greetingLogoImage = QStringLiteral("https://cdn.example.ru/brand/logo.png");
    context.roundingRule = RoundingRule::down;
    for (int i = 0; i < 6; ++i) {
        context.greetingPromoImages.append(QStringLiteral("https://cdn.example.ru/promo/%1.jpg").arg(i));
    }
    context.currentIikoScreen = QStringLiteral("OrderEditScreen");
    context.orderOpened = true;

    Order order;
    for (int line = 0; line < 100; ++line) {
        OrderItem item;
        item.itemType = 1;
        item.primary = product(line);
        // 20 of the 100 lines get a second dish. The shift by 1000 gives it a portion number that
        // no primary dish has.
        if (line % 5 == 0) {
            item.secondary = product(line + 1000);
        }
        // Modifiers of the line itself, apart from those inside its products. With 150 in primary
        // dishes, 30 in secondary ones and 25 here, the order carries 205.
        if (line % 4 == 0) {
            item.modifiers.append(modifier(line * 3));
        }
        order.orderItems.append(item);
    }
    order.id = QStringLiteral("c7a3e1f2-8b4d-4c6a-9e0f-1d2b3c4d5e6f");
    order.number = QStringLiteral("147");
    for (int i = 0; i < 5; ++i) {
        Promotion promotion;
        // Only %1 is replaced and the percent sign after it stays, so the first name holds "5%"
        // and the last "25%".
        promotion.name = QStringLiteral("Скидка <b>%1%</b> на второе блюдо дня").arg(5 + i * 5);
        promotion.tags = {QStringLiteral("скидка"), QStringLiteral("обед")};
        promotion.imageUrl = QStringLiteral("https://cdn.example.ru/promo/p%1.png").arg(i);
        order.loyalty.promotions.append(promotion);
    }
    for (int i = 0; i < 8; ++i) {
        Recommendation recommendation;
        // 5 and 16 share no factor, so the eight steps land on eight different dishes.
        recommendation.name = QString::fromUtf8(kDishes[(i * 5) % 16]);
        recommendation.tags = {QStringLiteral("хит")};
        recommendation.imageUrl = QStringLiteral("https://cdn.example.ru/menu/r%1.jpg").arg(i);
        recommendation.price = money(29000 + i * 1990);
        recommendation.weight = Decimal(150 + i * 50);
        recommendation.weightType = QStringLiteral("г");
        order.loyalty.recommendations.append(recommendation);
    }
    order.loyalty.anonymousGreetingText = QStringLiteral("Здравствуйте!");
    order.loyalty.anonymousLoyaltyText = QStringLiteral("Сканируйте QR-код и получайте баллы");
    order.loyalty.anonymousQrData = QStringLiteral("https://loyalty.example.ru/join?r=42");
    order.loyalty.clientGreetingMessage = QStringLiteral("Рады видеть вас снова, Алия!");
    order.loyalty.clientPointsTotal = 1250;
    order.loyalty.clientPointsAvailable = 1180;
    order.loyalty.orderPointsSpent = 120.5;
    order.loyalty.orderPointsEarned = 98;
    order.loyalty.promotionsApplied = 2;
    order.loyalty.bonusEarnEnabled = true;
    order.loyalty.loyaltyEnabled = true;
    Client client;
    client.name = QStringLiteral("Алия");
    client.surname = QStringLiteral("Хасанова");
    client.phoneNumber = QStringLiteral("+7 (912) 345-67-89");
    client.cardNumber = QStringLiteral("0042 1337");
    order.client = client;
    order.discountAmount = money(4500);
    order.status = QStringLiteral("New");
    context.order = order;
    return context;
}

// Times each call separately, so a few slow calls hardly move the result. Needs at least one
// sample, because the median is read without a check for an empty list.
template <class F>
double medianMicros(int samples, F &&run)
{
    // Untimed warm-up, a twentieth of the samples but at least five runs: 25 for the default 500.
    for (int i = 0; i < std::max(5, samples / 20); ++i) {
        run();
    }
    std::vector<double> times;
    times.reserve(std::size_t(samples));
    for (int i = 0; i < samples; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    // Only the middle element has to be in its place, so a full sort is not needed. With an even
    // count this is the upper of the two middle values, for 500 samples the 251st smallest.
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Text that is not a number reads as 0 and is raised to 1, which keeps medianMicros from
    // getting an empty series.
    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;

    const AppContext context = largeContext();
    const QByteArray text = context.encode();
    // A codec that loses data could look fast, so the timing starts only if the round trip keeps
    // the context equal.
    if (!(AppContext::decode(text) == context)) {
        std::fprintf(stderr, "the context does not read back equal\n");
        return 1;
    }
    if (JsonText::dumpUtf8(JsonText::parse(text)) != text) {
        std::fprintf(stderr, "the text differs from the JSON tree's\n");
        return 1;
    }

    std::size_t sink = 0;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (!only.isEmpty()) {
        for (int i = 0; i < samples; ++i) {
            // Any word other than "decode" runs the encoder. The ternary picks the direction
            // inside the loop, so a profile holds just that one codec path besides the set-up and
            // checks above.
            sink += only == "decode" ? std::size_t(AppContext::decode(text).order->orderItems.size())
                                     : std::size_t(context.encode().size());
        }
        return sink == 0 ? 1 : 0;
    }
    const double decode = medianMicros(samples, [&] {
        const AppContext decoded = AppContext::decode(text);
        sink += std::size_t(decoded.order->orderItems.size());
    });
    const double encode = medianMicros(samples, [&] { sink += std::size_t(context.encode().size()); });
    // Parsing by itself, over the same text, shows how much of the decode time is left for filling
    // the models.
    const double parseOnly = medianMicros(samples, [&] { sink += JsonDocument::parse(text).root().isObject(); });

    std::printf("context: %lld order lines, %lld bytes of JSON, %d samples\n",
                static_cast<long long>(context.order->orderItems.size()), static_cast<long long>(text.size()),
                samples);
    std::printf("decode (text -> AppContext): median %.1f us  (parse %.1f us)\n", decode, parseOnly);
    std::printf("encode (AppContext -> text): median %.1f us\n", encode);
    // The sum of two medians, not the median of a combined run.
    std::printf("decode + encode: %.1f us\n", decode + encode);
    return sink == 0 ? 1 : 0;
}

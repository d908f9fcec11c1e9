/*
 * Turns a folder of JSON samples into display contexts and an optional connection payload that can
 * be drawn without a POS. The context files are taken in name order; each is parsed, decoded and
 * then has its image addresses rewritten, so that views can load them without knowing the folder.
 * A file that fails at any of the first steps ends the whole read with an Error that starts with
 * its path, so a caller never gets a half-read folder.
 */
#include "previews/preview_samples.h"

#include "support/json/json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

Json readJsonFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw PreviewSamples::Error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    }
    // The open failure is thrown before this block on purpose: Error is itself a std::exception,
    // and caught here it would get the path in front a second time.
    try {
        return JsonText::parse(file.readAll());
    } catch (const std::exception &error) {
        throw PreviewSamples::Error(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(error.what())).toStdString());
    }
}

template <typename Parse>
auto decode(const QString &path, Parse parse)
{
    // Stays outside the try for the same reason: an Error from readJsonFile already names the
    // file.
    const Json json = readJsonFile(path);
    try {
        return parse(json);
    } catch (const std::exception &error) {
        throw PreviewSamples::Error(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(error.what())).toStdString());
    }
}

// Rewrites the addresses in place. Order and client are optional, so a context without an order is
// finished after the greeting pictures.
void resolveImages(AppContext &context, const QString &directory)
{
    for (QString &image : context.greetingPromoImages) {
        image = PreviewSamples::resolveImage(image, directory);
    }
    if (!context.order) {
        return;
    }
    if (context.order->client) {
        context.order->client->imageUrl = PreviewSamples::resolveImage(context.order->client->imageUrl, directory);
    }
    for (auto &dish : context.order->loyalty.recommendations) {
        dish.imageUrl = PreviewSamples::resolveImage(dish.imageUrl, directory);
    }
    for (auto &promotion : context.order->loyalty.promotions) {
        promotion.imageUrl = PreviewSamples::resolveImage(promotion.imageUrl, directory);
    }
}

} // namespace

QString PreviewSamples::resolveImage(const QString &address, const QString &directory)
{
    if (address.isEmpty() || !QUrl(address).scheme().isEmpty()) {
        return address;
    }
    const QString path = QDir(directory).absoluteFilePath(address);
    // Compiled-in samples are read through the resource scheme.
    return path.startsWith(QLatin1String(":/")) ? QStringLiteral("qrc") + path : QUrl::fromLocalFile(path).toString();
}

PreviewSamples PreviewSamples::read(const QString &directory)
{
    const QDir root(directory);
    if (!root.exists()) {
        throw Error(QStringLiteral("%1: no such folder").arg(directory).toStdString());
    }
    PreviewSamples samples;
    const QDir contexts(root.filePath(QStringLiteral("contexts")));
    // Names are compared as text, so numbers need leading zeros: "10-bill.json" comes before
    // "9-menu.json" but after "09-menu.json".
    const QStringList files = contexts.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        Sample sample;
        sample.name = QFileInfo(file).completeBaseName();
        sample.context = decode(contexts.filePath(file), [](const Json &json) {
            return AppContext::fromJson(JsonRead::requireObject(json));
        });
        resolveImages(sample.context, directory);
        samples.contexts.append(std::move(sample));
    }
    // Keeps the promise orderSample relies on: contexts has a first element after a successful
    // read.
    if (samples.contexts.isEmpty()) {
        throw Error(QStringLiteral("%1: no display context (contexts/*.json)").arg(directory).toStdString());
    }
    const QString connection = root.filePath(QStringLiteral("connection.json"));
    // Only a missing file leaves the connection empty; one that exists but does not decode is an
    // Error.
    if (QFileInfo::exists(connection)) {
        samples.connection = decode(connection, [](const Json &json) {
            return RootPayload::fromJson(JsonRead::requireObject(json));
        });
    }
    return samples;
}

// An absent orderOpened counts as closed. Needs at least one context, and the reference is good
// only while this object and its list stay unchanged.
const PreviewSamples::Sample &PreviewSamples::orderSample() const
{
    for (const Sample &sample : contexts) {
        if (sample.context.orderOpened.value_or(false) && sample.context.order) {
            return sample;
        }
    }
    return contexts.first();
}

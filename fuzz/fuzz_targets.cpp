// libFuzzer targets for every decoder of outside input, in one program:
//
//   guest-screen-fuzz --target=NAME [libFuzzer options] [corpus folders]
//
// libFuzzer leaves options that start with "--" to the program. Each target feeds the input to
// the decoder exactly as the screen receives it and holds the decoder to its contract: input it
// cannot read ends in a JsonDecodeError (or the decoder's documented "nothing"), never another
// exception, a crash or a sanitizer report; what it can read survives being written and read
// again unchanged.
#include "core/app.h"
#include "core/launch_options.h"
#include "quorel/converters/color_converter_nullable.h"
#include "quorel/models/build_config.h"
#include "quorel/models/design_config.h"
#include "quorel/translate/translator_service.h"
#include "core/models/auth_data/auth_data.h"
#include "core/models/connect/connect_response.h"
#include "core/models/payload/root_payload.h"
#include "core/models/rabbit/rabbit_message.h"
#include "core/models/tasks/task_response.h"
#include "core/services/link/rabbit_intake.h"
#include "support/decimal/decimal.h"
#include "support/json/json.h"
#include "support/json/raw_json_mask.h"
#include "support/logger/log_viewer/log_item.h"
#include "support/rest/http_log_text.h"
#include "support/time/iso_timestamp.h"
#include "support/tools/tools_mapper.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

// A decoder's output that writing and reading again changes is a fault of the codec.
template <class Model>
void expectStableRoundTrip(const Model &decoded)
{
    const Json once = decoded.toJson();
    const Json twice = Model::fromJson(once).toJson();
    if (once != twice) {
        fail("a decoded value changed when written and read again");
    }
}

// JSON text to a model, as the screen reads a body: parse, require an object, decode.
// Input it cannot read is a JsonDecodeError; any other exception escapes and is a finding.
template <class Model>
void decodeObject(const QByteArray &input)
{
    try {
        const Json json = JsonRead::requireObject(JsonText::parse(input));
        expectStableRoundTrip(Model::fromJson(json));
    } catch (const JsonDecodeError &) {
    }
}

// The log texts of an answer or a message body: masked, never failing.
void maskForLogs(const QByteArray &input)
{
    (void)HttpLogText::responseBody(input);
    (void)RawJsonMask::masked(QString::fromUtf8(input));
}

void rabbitMessage(const QByteArray &input)
{
    maskForLogs(input);
    try {
        // As the screen reads a body: straight from the text.
        const RabbitMessage message = RabbitMessage::decode(input);
        if (!(RabbitMessage::decode(message.encode()) == message)) {
            fail("a broker message changed when written and read again");
        }
        // Read through a JSON tree, the same text must give the same message.
        std::optional<Json> tree;
        try {
            tree = JsonText::parse(input);
        } catch (const JsonDecodeError &) {
            // The parsers differ at the edges (integers beyond 64 bits, which the tree parser
            // takes as reals, or deep nesting): only texts that both read are compared.
        }
        if (tree && !(RabbitMessage::fromJson(*tree) == message)) {
            fail("a broker message read through a tree differs from the one read from its text");
        }
        const RabbitIntake::Expectation expected{QStringLiteral("terminal-1"), QStringLiteral("guest-screen-app"),
                                                 QStringLiteral("pos-1")};
        const IsoTimestamp now(1'741'944'413'000'000, true);
        (void)RabbitIntake::judge(message, expected, std::nullopt, now);
        (void)RabbitIntake::judge(message, expected, now, now);
    } catch (const JsonDecodeError &) {
    }
}

// An answer of a backend service (the stored login is the identity server's): its log text,
// then its decoding.
template <class Model>
void decodeAnswer(const QByteArray &input)
{
    maskForLogs(input);
    decodeObject<Model>(input);
}

// Launch arguments, one per line: the program's own options are taken out, the rest is the
// launch payload that a launcher may have split at blanks.
void launchArguments(const QByteArray &input)
{
    QStringList arguments = QString::fromUtf8(input).split(QLatin1Char('\n'));
    const LaunchOptions options = LaunchOptions::parse(arguments);
    if (const auto payload = App::tryParsePayloadData(options.payloadArguments)) {
        expectStableRoundTrip(*payload);
    }
}

void buildConfig(const QByteArray &input)
{
    decodeObject<BuildConfig>(input);
}

void designConfig(const QByteArray &input)
{
    decodeObject<DesignConfig>(input);
}

void translationTable(const QByteArray &input)
{
    (void)TranslatorService::parse(QString::fromUtf8(input));
}

void decimalText(const QByteArray &input)
{
    const auto value = Decimal::tryParse(input.toStdString());
    if (!value) {
        return;
    }
    const auto again = Decimal::tryParse(value->toStdString());
    if (!again || !(*again == *value) || again->toString() != value->toString()) {
        fail("a decimal changed when written and read again");
    }
}

void isoTimestamp(const QByteArray &input)
{
    const auto stamp = IsoTimestamp::parse(QString::fromUtf8(input));
    if (!stamp) {
        return;
    }
    (void)stamp->toDateTime();
    const auto again = IsoTimestamp::parse(stamp->toString());
    if (!again || !(*again == *stamp)) {
        fail("a time stamp changed when written and read again");
    }
}

void colourText(const QByteArray &input)
{
    const QString text = QString::fromUtf8(input);
    try {
        (void)ToolsMapper::asColor(text);
    } catch (const std::invalid_argument &) {
    }
    try {
        const auto colour = ColorConverterNullable::fromJson(Json(input.toStdString()));
        if (colour != ColorConverterNullable::fromJson(ColorConverterNullable::toJson(colour))) {
            fail("a colour changed when written and read again");
        }
    } catch (const JsonDecodeError &) {
    }
}

// Lines of the log file as the log viewer reads them (the file may be cut or damaged).
void logLines(const QByteArray &input)
{
    const QStringList lines = QString::fromUtf8(input).split(QLatin1Char('\n'));
    (void)LogItems::buildList(lines, lines, 500, 1000);
}

const std::map<std::string, void (*)(const QByteArray &)> &targets()
{
    static const std::map<std::string, void (*)(const QByteArray &)> all{
        {"rabbit_message", rabbitMessage},
        {"connect_response", decodeAnswer<ConnectResponse>},
        {"task_response", decodeAnswer<TaskResponse>},
        {"root_payload", decodeAnswer<RootPayload>},
        {"auth_data", decodeAnswer<AuthData>},
        {"launch_arguments", launchArguments},
        {"build_config", buildConfig},       {"design_config", designConfig},
        {"translation_table", translationTable}, {"decimal", decimalText},
        {"iso_timestamp", isoTimestamp},     {"colour", colourText},
        {"log_lines", logLines},
    };
    return all;
}

void (*chosen)(const QByteArray &) = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    const char prefix[] = "--target=";
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], prefix, sizeof prefix - 1) == 0) {
            const auto found = targets().find((*argv)[i] + sizeof prefix - 1);
            if (found != targets().end()) {
                chosen = found->second;
            }
        }
    }
    if (!chosen) {
        std::fprintf(stderr, "usage: %s --target=NAME [libFuzzer options] [corpus folders]\ntargets:", (*argv)[0]);
        for (const auto &entry : targets()) {
            std::fprintf(stderr, " %s", entry.first.c_str());
        }
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    chosen(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}

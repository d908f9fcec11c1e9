/*
 * Loads the picture of a design frame in two HTTP steps and keeps the outcome for the overlay. The
 * first request asks the API for the picture's address, the second downloads the PNG. The switch
 * and the link live in storage, while the image, error and loading flag are in memory only.
 * Subscribers get an event without data and read the new state back through the getters. init has
 * to supply the token before a load can succeed.
 */
#include "support/figma/tools_figma.h"

#include "support/events/tools_event_bus.h"
#include "support/figma/figma_error.h"
#include "support/figma/figma_events.h"
#include "support/figma/figma_link.h"
#include "support/logger/logger_extension.h"
#include "support/rest/http_client.h"
#include "support/rest/http_error.h"
#include "support/storage/tools_storage.h"

namespace {

// The answer of a request that may end in an error status: the response either way.
QCoro::Task<std::optional<HttpResponse>> fetchAnswer(std::shared_ptr<HttpClient> client, HttpRequestOptions options)
{
    try {
        co_return co_await client->fetch(std::move(options));
    } catch (const HttpError &error) {
        // An error status comes back as a normal answer, so the caller can check the code and read
        // the body. Only a failure without any response becomes a FigmaError here.
        if (error.response()) {
            co_return *error.response();
        }
        throw FigmaError(QStringLiteral("Error: ") + error.message());
    }
}

} // namespace

ToolsFigma::ToolsFigma(std::shared_ptr<ToolsStorage> storage, std::shared_ptr<ToolsEventBus> eventBus)
    : m_storage(std::move(storage)), m_eventBus(std::move(eventBus))
{
}

void ToolsFigma::init(QString figmaToken, QString apiBaseUrl)
{
    m_figmaToken = std::move(figmaToken);
    m_apiBaseUrl = std::move(apiBaseUrl);
    // The overlay is a visit's tool: a screen restarted with it on would draw every page
    // narrow under the red panel, in front of guests, without its picture (the stored link is
    // not loaded at start). It starts off every time.
    if (m_storage->getBool(figmaEnabledKey, false)) {
        m_storage->putBool(figmaEnabledKey, false);
    }
}

// Reads the stored link, which survives a restart; figmaUrl() stays empty until setFigmaUrl runs.
QString ToolsFigma::getFigmaUrl() const
{
    return m_storage->getString(figmaUrlKey);
}

bool ToolsFigma::isFigmaEnabled() const
{
    return m_storage->getBool(figmaEnabledKey, false);
}

void ToolsFigma::setFigmaEnabled(bool value)
{
    m_storage->putBool(figmaEnabledKey, value);
    notify();
}

QCoro::Task<std::optional<QByteArray>> ToolsFigma::setFigmaUrl(QString link)
{
    m_storage->putString(figmaUrlKey, link);
    // Marks the latest link for the check after the await. If B is set while A loads, A resumes,
    // finds B here and leaves the state to B's load.
    m_figmaUrl = link;
    m_isLoading = true;
    m_image.reset();
    m_error.reset();
    notify();

    std::optional<QByteArray> bytes;
    std::optional<QString> failure;
    try {
        bytes = co_await loadFromUrl(link);
    } catch (const FigmaError &error) {
        failure = error.text();
    } catch (const std::exception &error) {
        failure = QStringLiteral("Error: ") + QString::fromUtf8(error.what());
    }
    // Comes before the check for a later link, so the failure of a replaced load is logged too.
    if (failure) {
        logE(QStringLiteral("Error"), *failure);
    }
    // A later link took over: its load decides what is shown.
    if (m_figmaUrl != link) {
        co_return std::nullopt;
    }
    m_isLoading = false;
    // One of the two is empty: loadFromUrl either returned bytes or threw.
    m_image = bytes;
    m_error = failure;
    notify();
    // A copy: QCoro moves from an lvalue handed to co_return.
    co_return std::optional<QByteArray>(m_image);
}

QCoro::Task<QByteArray> ToolsFigma::loadFromUrl(QString link)
{
    if (m_figmaToken.isEmpty()) {
        throw FigmaError(QStringLiteral("figmaToken is Empty. Please call ToolsFigma.init with figmaToken."));
    }
    const std::optional<FigmaLink> frame = FigmaLink::extract(link);
    if (!frame) {
        throw FigmaError(QStringLiteral("Error: not extracted"));
    }
    const auto client = std::make_shared<HttpClient>();
    HttpRequestOptions images;
    images.baseUrl = m_apiBaseUrl;
    images.path = QStringLiteral("/v1/images/") + HttpRequestOptions::encodeSegment(frame->fileKey);
    images.queryParameters = {{QStringLiteral("ids"), frame->nodeId}, {QStringLiteral("format"), QStringLiteral("png")}};
    images.setHeader("X-Figma-Token", m_figmaToken.toUtf8());
    const std::optional<HttpResponse> answer = co_await fetchAnswer(client, std::move(images));
    if (!answer || answer->statusCode != 200) {
        throw FigmaError(QStringLiteral("Error: UNKNOWN"));
    }
    const std::optional<Json> json = answer->jsonBody();
    // Points into json, which must stay alive until the address is copied out below.
    const Json *imageUrl = nullptr;
    if (json && json->is_object() && json->contains("images") && (*json)["images"].is_object()) {
        const Json &urls = (*json)["images"];
        const auto found = urls.find(frame->nodeId.toStdString());
        // A null entry for the node fails this test and ends in the error below, as a missing one
        // does.
        if (found != urls.end() && found->is_string()) {
            imageUrl = &*found;
        }
    }
    if (!imageUrl) {
        throw FigmaError(QStringLiteral("Error: imageUrl == null"));
    }
    HttpRequestOptions png;
    // The answer's address goes in whole, without a base address, and the token header is not sent
    // along.
    png.path = QString::fromStdString(imageUrl->get<std::string>());
    const std::optional<HttpResponse> image = co_await fetchAnswer(client, std::move(png));
    if (image->statusCode != 200) {
        throw FigmaError(QStringLiteral("Error: ") + QString::fromUtf8(image->body));
    }
    co_return image->body;
}

void ToolsFigma::notify()
{
    // The post is synchronous, so callers change the state first.
    m_eventBus->post(EventFigmaUpdate());
}

/*
 * Builds maps from key name to text afresh on each read, so one `changed` signal makes every bound
 * view pick up new texts and capitals.
 */
#include "views/singletons/texts_qml.h"

#include "core/app_translates.h"
#include "quorel/services/service_quorel_design.h"
#include "views/view_services.h"
#include "support/di/service_registry.h"

TextsQml::TextsQml(const ViewServices &services, QObject *parent) : QObject(parent), m_design(services.design())
{
    // Texts of the build configuration change with it, and so does the design's caps switch.
    connect(m_design.get(), &ServiceQuorelDesign::designChanged, this, &TextsQml::changed);
}

QVariantMap TextsQml::texts() const
{
    QVariantMap map;
    // Relies on the keys running without gaps from 0 to `KeyCount`; a key added before it appears
    // in QML with no change here.
    for (int key = 0; key < AppTranslates::KeyCount; ++key) {
        const auto k = AppTranslates::Key(key);
        map.insert(AppTranslates::name(k), AppTranslates::toString(k));
    }
    return map;
}

QVariantMap TextsQml::upper() const
{
    QVariantMap map;
    for (int key = 0; key < AppTranslates::KeyCount; ++key) {
        const auto k = AppTranslates::Key(key);
        // Uses the same names as `texts()`, so a view can switch maps without changing its key.
        map.insert(AppTranslates::name(k), AppTranslates::toUpperCaseIfDefault(k));
    }
    return map;
}

bool TextsQml::caps() const
{
    return m_design->isDefaultUpperCase();
}

QString TextsQml::upperIfDefault(const QString &text, bool caps)
{
    return caps ? text.toUpper() : text;
}

TextsQml *TextsQml::create(QQmlEngine *, QJSEngine *)
{
    TextsQml *texts = di::get<TextsQml>().get();
    QJSEngine::setObjectOwnership(texts, QJSEngine::CppOwnership);
    return texts;
}

/*
 * Builds maps from each key's name to its text, plain or upper-cased as the design asks. Nothing
 * is cached: every read walks all keys again, so forwarding the design service's signal as
 * changed() is enough for bindings to pick up new values.
 */
#include "app/viewmodels/texts_qml.h"

#include "app/app_translates.h"
#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "support/di/service_registry.h"

TextsQml::TextsQml(QObject *parent) : QObject(parent)
{
    // Texts of the build configuration change with it, and so does the design's caps switch.
    connect(di::get<ServiceQuorelDesign>().get(), &ServiceQuorelDesign::designChanged, this, &TextsQml::changed);
}

QVariantMap TextsQml::texts() const
{
    QVariantMap map;
    // The cast relies on the keys being numbered from 0 to KeyCount - 1 without gaps.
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
        map.insert(AppTranslates::name(k), AppTranslates::toUpperCaseIfDefault(k));
    }
    return map;
}

bool TextsQml::caps() const
{
    return di::get<ServiceQuorelDesign>()->isDefaultUpperCase();
}

QString TextsQml::upperIfDefault(const QString &text, bool caps)
{
    return caps ? text.toUpper() : text;
}

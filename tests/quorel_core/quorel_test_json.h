#pragma once

#include "support/json/json.h"
#include "test_support.h"

#include <QByteArray>
#include <QString>

// JSON written in a test, and the fixtures of tests/data/quorel_core/.
namespace quorel_test {

inline Json parse(const QByteArray &text)
{
    return JsonText::parse(text);
}

inline Json fixture(const QString &name)
{
    return JsonText::parse(readTestData(QStringLiteral("quorel_core/") + name));
}

} // namespace quorel_test

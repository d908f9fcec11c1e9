// Keeps the views' static QML plugin in a test program that draws QML (one import a program).
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(GuestScreenPlugin)

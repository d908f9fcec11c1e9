/*
 * Attaches the view services before QML sets the object's declared properties.
 */
#include "app/viewmodels/qml_view_model.h"

#include "app/viewmodels/views_qml.h"

void QmlViewModel::classBegin()
{
    attach(ViewsQml::of(this));
}

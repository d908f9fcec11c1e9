/*
 * Passes the services found for this object on to the subclass's `attach`.
 */
#include "views/qml_view_model.h"

#include "views/singletons/views_qml.h"

void QmlViewModel::classBegin()
{
    attach(ViewsQml::of(this));
}

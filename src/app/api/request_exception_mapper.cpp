/*
 * Supplies the localized fallback text for backend errors, resolved at each call.
 */
#include "app/api/request_exception_mapper.h"

#include "app/app_translates.h"

QString RequestExceptionMapper::unknownErrorText() const
{
    return AppTranslates::toString(AppTranslates::errorUnknown);
}

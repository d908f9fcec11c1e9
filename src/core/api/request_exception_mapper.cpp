/*
 * Looks up the unknown-error text through AppTranslates at each call.
 */
#include "core/api/request_exception_mapper.h"

#include "core/app_translates.h"

QString RequestExceptionMapper::unknownErrorText() const
{
    return AppTranslates::toString(AppTranslates::errorUnknown);
}

/*
 * Turns failures into values that carry a type name, a text and a programming-error flag.
 * `fromException` rethrows the exception to learn its dynamic type, while `fromText` leaves the
 * exception pointer null, which is how a plain message is told apart later. Both fill the same
 * text fields, so code that only prints an error need not know its origin.
 */
#include "support/rest/any_error.h"

#include <any>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <cxxabi.h>
#include <functional>
#include <optional>
#include <typeinfo>
#include <variant>

namespace {

QString demangled(const std::type_info &type)
{
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter. "St13runtime_error"
    // becomes "std::runtime_error"; if demangling fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? QString::fromUtf8(name.get()) : QString::fromUtf8(type.name());
}

bool isLanguageError(const std::exception &error)
{
    // std::logic_error covers its subclasses, such as std::out_of_range; the bad_* types do not
    // derive from it and need their own tests.
    return dynamic_cast<const std::logic_error *>(&error) || dynamic_cast<const std::bad_cast *>(&error)
        || dynamic_cast<const std::bad_typeid *>(&error) || dynamic_cast<const std::bad_function_call *>(&error)
        || dynamic_cast<const std::bad_optional_access *>(&error)
        || dynamic_cast<const std::bad_variant_access *>(&error);
}

} // namespace

AnyError AnyError::fromException(std::exception_ptr exception)
{
    AnyError error;
    error.m_exception = exception;
    try {
        // std::rethrow_exception requires a non-null pointer, so callers must pass a real
        // exception.
        std::rethrow_exception(exception);
    } catch (const std::exception &caught) {
        error.m_typeName = demangled(typeid(caught));
        error.m_text = QString::fromUtf8(caught.what());
        error.m_programmingError = isLanguageError(caught);
    } catch (...) {
        // Reached for a thrown value such as an int: the flag stays false, but the exception is
        // kept for `as`.
        error.m_typeName = QStringLiteral("unknown");
        error.m_text = QStringLiteral("unknown error");
    }
    return error;
}

QString AnyError::typeNameOf(const std::exception &error)
{
    return demangled(typeid(error));
}

AnyError AnyError::fromText(QString text)
{
    AnyError error;
    error.m_typeName = QStringLiteral("String");
    error.m_text = std::move(text);
    return error;
}

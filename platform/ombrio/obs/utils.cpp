// The entry points of obsutils.dll: setting an attribute from its text form, and freeing the texts
// the store hands out.
#include "error_info.h"
#include "value.h"

#include <obs.h>
#include <standin/kernel32.h>

using namespace obs;

namespace {

HRESULT Refuse(HRESULT hr, const std::wstring& description) {
    SetStoreError(IID_IobsObject, description);
    return hr;
}

HRESULT Set(IobsObject* object, ULONG attribute, ValueType type, const Value& value) {
    switch (type) {
    case ValueType::U32:
        return object->SetU32(attribute, std::get<uint32_t>(value));
    case ValueType::I32:
        return object->SetI32(attribute, static_cast<LONG>(std::get<uint32_t>(value)));
    case ValueType::F64:
        return object->SetF64(attribute, std::get<double>(value));
    case ValueType::String:
        return object->SetString(attribute, std::get<std::wstring>(value).c_str());
    case ValueType::Guid:
        return object->SetGuid(attribute, std::get<GUID>(value));
    case ValueType::U32Array: {
        const auto& array = std::get<std::vector<uint32_t>>(value);
        std::vector<ULONG> values(array.begin(), array.end());
        return object->SetU32Array(attribute, static_cast<ULONG>(values.size()), values.data());
    }
    case ValueType::Reference:
    case ValueType::ReferenceArray:
        break;
    }
    return E_INVALIDARG;
}

} // namespace

// Sets the attribute from a UTF-8 text read by the attribute's own value type (the high byte of its id):
// decimal numbers ("-10", "0.5"), "{1,2}" or "{}" for arrays of numbers, "{...}" for GUIDs, any text for
// strings. A text that does not convert leaves the attribute unchanged and answers E_INVALIDARG.
extern "C" HRESULT WINAPI obsSetAttributeValueFromString(IobsObject* object, ULONG attribute, LPCSTR text) {
    if (!object || !text)
        return Refuse(E_POINTER, L"No object or no text.");
    auto type = TypeOf(attribute);
    if (!type || *type == ValueType::Reference || *type == ValueType::ReferenceArray)
        return Refuse(E_INVALIDARG, L"The attribute has no text form.");
    auto value = ParseValue(*type, text);
    if (!value)
        return Refuse(E_INVALIDARG,
                      L"The text \"" + Wide(text).value_or(L"?") + L"\" is no value of the attribute.");
    return Set(object, attribute, *type, *value);
}

// Frees a text the store returned (task memory).
extern "C" void WINAPI obsFree(void* block) {
    CoTaskMemFree(block);
}

static const standin::ExportEntry rows[] = {
#include "utils_exports.inc"
};
BV_EXPORT_TABLE(rows);

/*
 * Hands callers the same ObModuleHandles, created at the first call.
 */
#include "framework/module_handles.h"

ObModuleHandles& obModuleHandles() {
    static ObModuleHandles handles;
    return handles;
}

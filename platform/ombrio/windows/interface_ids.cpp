// The interface ids of Ombrio's SDK headers (IID_...), defined once for the programs and libraries
// that use them, as the SDK's library of ids does on Windows.
#include <windows.h>

#include <initguid.h>

#include <obcommand.h>
#include <obcommon.h>
#include <obcreatenew.h>
#include <obexpert.h>
#include <obhost.h>
#include <obitem.h>
#include <obprovider.h>
#include <obremote.h>
#include <obs.h>
#include <obview.h>

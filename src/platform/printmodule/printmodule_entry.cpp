// The printing module's one export: the table of the printing libraries it is linked with.
#include "platform/printmodule/printbackend.h"

extern "C" [[gnu::visibility("default")]] const zemo::PrintBackend* zemo_print_backend() {
    return &zemo::LinkedPrintBackend();
}

// Builds with AddressSanitizer only: LeakSanitizer's settings of the program itself, so that a
// run by hand ends with the program's own exit code. The leaks it is told to pass over lie in
// system libraries that the program cannot free (tests/lsan.supp, built in here).
#include "speicherpruefung.h"

#if defined(__SANITIZE_ADDRESS__)
#include "lsan_unterdrueckungen.h"

#include <dlfcn.h>
#include <link.h>

extern "C" const char *__lsan_default_suppressions()
{
    return lsanUnterdrueckungen;
}

namespace ostrel {

void bibliothekenBehalten()
{
    // The graphics driver is unloaded when the window closes, before the leak check at the very
    // end: its leaks would then stand under an unknown module that no suppression can name.
    // Marked as never unloaded, every library still loaded now keeps its name in the report.
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace ostrel
#else
namespace ostrel {
void bibliothekenBehalten() {}
} // namespace ostrel
#endif

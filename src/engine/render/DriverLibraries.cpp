/*
 * Lists the process's loaded libraries and pins those that a earlier snapshot lacks.
 */
#include "engine/render/DriverLibraries.h"

#include <dlfcn.h>
#include <link.h>

namespace engine {

std::set<std::string> LoadedLibraries() {
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is reported with an empty name, so it is skipped.
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

void PinLibrariesLoadedSince(const std::set<std::string>& before) {
    // RTLD_NOLOAD loads nothing new; it lets RTLD_NODELETE be added to a library already present.
    for (const std::string& name : LoadedLibraries())
        if (!before.count(name)) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace engine

#include "loader/loadedcode.h"

#include <elf.h>
#include <sys/mman.h>
#include <unistd.h>

namespace loader {
namespace {

// True when the loader relocated some of the object's code in place: those pages are its own
// copies, which a release would take back to the file's bytes.
bool hasTextRelocations(const dl_phdr_info &info)
{
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr) &header = info.dlpi_phdr[i];
        if (header.p_type != PT_DYNAMIC)
            continue;
        const auto *entry = reinterpret_cast<const ElfW(Dyn) *>(info.dlpi_addr + header.p_vaddr);
        for (; entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL
                || (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL)))
                return true;
        }
    }
    return false;
}

// Drops the whole pages of the object's segments that are executable and not writable.
void releaseCode(const dl_phdr_info &info)
{
    const auto page = static_cast<ElfW(Addr)>(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr) &header = info.dlpi_phdr[i];
        if (header.p_type != PT_LOAD || !(header.p_flags & PF_X) || (header.p_flags & PF_W))
            continue;
        // Only pages wholly inside the segment, so that no neighbour's page is touched.
        const ElfW(Addr) begin = (info.dlpi_addr + header.p_vaddr + page - 1) / page * page;
        const ElfW(Addr) end = (info.dlpi_addr + header.p_vaddr + header.p_memsz) / page * page;
        if (end > begin)
            madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
    }
}

} // namespace

void releaseRunTimeCode()
{
    MarkedObjects &marked = markedObjects();
    const std::lock_guard lock(marked.mutex);
    if (marked.names.empty())
        return;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            const auto &names = *static_cast<const std::set<std::string> *>(data);
            if (info->dlpi_name && names.contains(info->dlpi_name) && !hasTextRelocations(*info))
                releaseCode(*info);
            return 0;
        },
        &marked.names);
}

} // namespace loader

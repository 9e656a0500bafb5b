// Opens a progress file made of arbitrary bytes (with, when the input says so, a
// journal of changes beside it): the store never crashes, never hands out a value
// it did not load or write, and a write it accepts is there after reopening.
//
// Input: two bytes of journal length (little-endian), the journal, then the file.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "parry-fuzz-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

void Put(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t journalSize = std::min<std::size_t>(size - 2, data[0] | (data[1] << 8));
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(Folder(), ignored)) fs::remove_all(entry.path(), ignored);
    const fs::path file = Folder() / "progress.db";
    Put(file, data + 2 + journalSize, size - 2 - journalSize);
    if (journalSize > 0) Put(platform::SqliteStore::JournalOf(file), data + 2, journalSize);

    platform::Log::Capture quiet;
    bool writable = false;
    {
        auto store = platform::OpenProgressStore(Folder());
        for (const char* key : {"gold", "highscore", "TutorialMarkers_ON", "character3_Owned"}) {
            (void)store->Read(key, 1);
        }
        store->Write("gold", 424242);
        if (store->Find("gold") != 424242) std::abort();
        auto* sqlite = dynamic_cast<platform::SqliteStore*>(store.get());
        writable = sqlite != nullptr && !sqlite->ReadOnly() && store->Saved("gold");
    }
    if (writable) {
        auto reopened = platform::SqliteStore::Open(file);
        if (reopened == nullptr || reopened->Find("gold") != 424242) std::abort();
    }
    return 0;
}

#include "app/web/ReplayDownload.h"

#include <emscripten.h>

// The link is revoked a moment later: some browsers read the address after click() returns.
// clang-format off
EM_JS(int, shipguard_download, (const char* path), {
    try {
        const name = UTF8ToString(path);
        const bytes = FS.readFile(name);
        const blob = new Blob([bytes], { type: "application/octet-stream" });
        const url = URL.createObjectURL(blob);
        const link = document.createElement("a");
        link.href = url;
        link.download = name.substring(name.lastIndexOf("/") + 1);
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace app {

bool downloadFile(const std::string& path) {
    return shipguard_download(path.c_str()) != 0;
}

}  // namespace app

// Draws every UI picture: build/uiart [folder] [--sheet FILE]  (default folder: the content's ui
// folder). --sheet also writes every picture on one contact sheet, to look at the set.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/ImageCodec.h"
#include "tools/uiart/Pictures.h"
#include "tools/uiart/Sheet.h"

namespace {

bool writeFile(const std::string& path, const engine::Image& image) {
    // Encoding comes before the file is opened, so a failed encode leaves an existing file as it
    // was.
    auto png = engine::encodePng(image, 9);
    if (!png.ok()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.value().data()), static_cast<std::streamsize>(png.value().size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = std::string(PARKLINE_CONTENT_DIR) + "/ui";
    std::string sheetPath;
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A --sheet with no file after it falls through to the usage text, as its dash keeps it
        // from being taken as a folder.
        if (arg == "--sheet" && i + 1 < argc) {
            sheetPath = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && !folderGiven) {
            folder = arg;
            folderGiven = true;
        } else {
            std::fprintf(stderr, "usage: uiart [output folder] [--sheet FILE]\n");
            return 2;
        }
    }
    std::error_code ec;
    // The error is not looked at here: a folder that can't be made shows up as failed writes in
    // the loop below.
    std::filesystem::create_directories(folder, ec);
    std::vector<uiart::Picture> pictures = uiart::widgetPictures();
    for (auto list : {uiart::iconPictures(), uiart::controlPictures(), uiart::menuPictures()}) pictures.insert(pictures.end(), list.begin(), list.end());
    int failures = 0;
    std::vector<engine::Image> drawn;
    for (const uiart::Picture& picture : pictures) {
        uiart::Raster raster(picture.widthPixels, picture.heightPixels, picture.designWidth);
        // Called without a null check, so each entry in the lists has to set draw.
        picture.draw(raster);
        engine::Image image = raster.toImage();
        const std::string path = folder + "/" + picture.name + ".png";
        if (!writeFile(path, image)) {
            std::fprintf(stderr, "uiart: cannot write %s\n", path.c_str());
            ++failures;
            // A picture that could not be saved is left off the sheet, and the rest are still
            // drawn.
            continue;
        }
        drawn.push_back(std::move(image));
        std::printf("%-22s %4d x %-4d\n", picture.name.c_str(), picture.widthPixels, picture.heightPixels);
    }
    if (!sheetPath.empty() && !writeFile(sheetPath, uiart::contactSheet(drawn, 8))) {
        std::fprintf(stderr, "uiart: cannot write %s\n", sheetPath.c_str());
        ++failures;
    }
    // Exit status 1 means that at least one file failed; 2 is kept for bad arguments.
    return failures == 0 ? 0 : 1;
}

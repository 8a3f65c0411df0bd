// compare_pictures PRINTOUT FOLDER OTHER_FOLDER: compares the pictures that a `--pages ... --pictures`
// run wrote to FOLDER (its printout is PRINTOUT) with those another build's run of the same pages wrote
// to OTHER_FOLDER, page by page over the window listing each page has as it is left. Prints what
// differs and ends with status 1 when something does or a picture is missing.
#include "picture_comparison.h"
#include "png_file.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct PrintedPage {
    std::vector<std::string> listing;
    std::string picture; // the file's name
};

// The pages of the printout: each "Page N "name" as it is left:" with the listing after it and the
// picture written for it.
std::vector<PrintedPage> PagesOf(std::istream& printout) {
    std::vector<PrintedPage> pages;
    std::string line;
    bool inListing = false;
    while (std::getline(printout, line)) {
        if (line.rfind("Page ", 0) == 0 && line.size() > 16 &&
            line.compare(line.size() - 16, 16, "\" as it is left:") == 0) {
            pages.emplace_back();
            inListing = true;
            continue;
        }
        if (pages.empty())
            continue;
        if (line.rfind("  Picture: ", 0) == 0) {
            pages.back().picture = std::filesystem::path(line.substr(11)).filename().string();
            inListing = false;
        } else if (inListing && line.rfind("    ", 0) == 0) {
            pages.back().listing.push_back(line);
        } else {
            inListing = false;
        }
    }
    return pages;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: compare_pictures PRINTOUT FOLDER OTHER_FOLDER\n";
        return 2;
    }
    std::ifstream printout(argv[1]);
    if (!printout) {
        std::cerr << "compare_pictures: cannot read " << argv[1] << "\n";
        return 2;
    }
    const std::filesystem::path folder = argv[2], otherFolder = argv[3];
    int compared = 0, differing = 0;
    for (const PrintedPage& page : PagesOf(printout)) {
        if (page.picture.empty() || page.picture == "none")
            continue;
        ombrio::pages::Picture picture, other;
        if (!ombrio::pages::ReadPng((folder / page.picture).string(), picture) ||
            !ombrio::pages::ReadPng((otherFolder / page.picture).string(), other)) {
            std::cout << page.picture << ": missing in one of the folders\n";
            ++differing;
            continue;
        }
        ++compared;
        const std::vector<std::string> differences =
            ombrio::pages::ComparePictures(picture, other, ombrio::pages::ParseWindowListing(page.listing));
        for (const std::string& difference : differences)
            std::cout << page.picture << ": " << difference << "\n";
        differing += differences.empty() ? 0 : 1;
    }
    std::cout << "compare_pictures: " << compared << " pictures compared, " << differing << " differ\n";
    return differing == 0 && compared > 0 ? 0 : 1;
}

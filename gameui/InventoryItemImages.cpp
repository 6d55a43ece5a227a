// The inventory's item pictures: "<ID><size>.png" files of one folder, declared as image resources once
// at start-up; the two sizes in use come from the names.
#include "gameui/InventoryPanel.h"

#include "framework/MireResourceManager.h"
#include "framework/MireStringTable.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"

#include <algorithm>
#include <cwctype>

namespace Mire {

namespace {

struct ItemImages {
    ResourceManager *resources = nullptr;
    std::wstring folder;
    StringTable *strings = nullptr;
    std::vector<std::wstring> names;
    int smallSize = 0, largeSize = 0;
    // Defaults from the start, so that items ask for pictures of the usual sizes even when no folder
    // was ever scanned.
    std::wstring smallSuffix = L"64", largeSuffix = L"128";
} gImages;

bool RegisterItemPicture(const wchar_t *name, bool isFolder, void *) {
    const std::wstring file = name;
    if (isFolder || file == L"." || file == L"..") return true;
    const size_t dot = file.rfind(L'.');
    if (dot == std::wstring::npos || ToUpper(file.substr(dot + 1)) != L"PNG") return true;
    const std::wstring base = file.substr(0, dot);
    gImages.resources->AddImageResInfoToCurrentResGroup(L"IMAGE_" + base, gImages.folder + file);
    size_t digits = base.size();
    while (digits > 0 && base[digits - 1] >= L'0' && base[digits - 1] <= L'9')
        --digits;
    const std::wstring itemName = base.substr(0, digits);
    if (std::find(gImages.names.begin(), gImages.names.end(), itemName) == gImages.names.end())
        gImages.names.push_back(itemName);
    // A run of digits too long for an int counts as no size at all.
    const std::wstring number = base.substr(digits);
    const int size = number.empty() || number.size() > 9 ? 0 : std::stoi(number);
    // A picture without a size in its name (an atlas sharing the folder) tells nothing of the sizes:
    // letting it in would make them depend on the order the folder lists its files in.
    if (size <= 0) return true;
    if (gImages.smallSize == 0 || size < gImages.smallSize) gImages.smallSize = size;
    if (gImages.largeSize == 0 || size > gImages.largeSize) gImages.largeSize = size;
    return true;
}

} // namespace

bool InventoryPanel::RegisterItemImages(ResourceManager *resources, const std::wstring &folder,
                                        StringTable *strings) {
    gImages.resources = resources;
    gImages.folder = folder;
    gImages.strings = strings;
    if (!resources || KMiscTools::getFileWriteTime(NarrowString(folder).c_str()) < 0) return false;
    gImages.smallSize = gImages.largeSize = 0;
    gImages.names.clear();
    resources->SetCurrentResGroup(L"InvItems");
    KMiscTools::listFolderW(nullptr, RegisterItemPicture, folder.c_str());
    gImages.smallSuffix = gImages.smallSize ? std::to_wstring(gImages.smallSize) : L"64";
    gImages.largeSuffix = gImages.largeSize ? std::to_wstring(gImages.largeSize) : L"128";
    return true;
}

void InventoryPanel::ResetItemImages() {
    gImages = ItemImages();
}

bool InventoryPanel::HasItemPicture(const std::wstring &itemId) {
    return std::find(gImages.names.begin(), gImages.names.end(), itemId) != gImages.names.end();
}

std::string InventoryPanel::ItemImageId(const std::wstring &itemId) {
    return NarrowString(L"IMAGE_" + itemId + gImages.smallSuffix);
}

std::string InventoryPanel::ItemLargeImageId(const std::wstring &itemId) {
    return NarrowString(L"IMAGE_" + itemId + gImages.largeSuffix);
}

std::string InventoryPanel::SlotImageFor(const std::wstring &itemId, bool large) {
    const std::wstring id = HasItemPicture(itemId) ? itemId : std::wstring(L"EMPTY");
    return large ? ItemLargeImageId(id) : ItemImageId(id);
}

// A size of 0 (no folder, or a picture without a size in its name, such as an atlas sharing the folder)
// would draw every item at nothing: the size the picture id names stands in.
Vec2 InventoryPanel::SmallItemSize() {
    const float size = float(gImages.smallSize ? gImages.smallSize : std::stoi(gImages.smallSuffix));
    return {size, size};
}

Vec2 InventoryPanel::LargeItemSize() {
    const float size = float(gImages.largeSize ? gImages.largeSize : std::stoi(gImages.largeSuffix));
    return {size, size};
}

bool InventoryPanel::HasItemHintText(const std::wstring &key) {
    return gImages.strings && gImages.strings->HasString(key);
}

std::wstring InventoryPanel::ItemHintText(const std::wstring &itemId) {
    const std::wstring key = L"INV_HINT_" + itemId;
    if (HasItemHintText(key)) return GetLocalizedString(*gImages.strings, key);
    return L"Not txt " + itemId;
}

} // namespace Mire

/*
 * Answers catalogue questions by looking up the records in the registry's list, which is built
 * once; every pointer returned points into that list, or into the configuration passed in.
 */
#include "MethodCatalog.h"
#include "AutomatConfig.h"
#include "MethodRegistry.h"
#include <algorithm>

namespace orva {

const MethodCatalogEntry *methodInfo(int id)
{
    const MethodRecord *r = methodRecord(id);
    return r ? &r->catalogue : nullptr;
}

bool methodHasWindow(int id)
{
    return methodDescription(id) != nullptr;
}

QStringList resultFolders()
{
    std::vector<const MethodCatalogEntry *> order;
    for (const MethodRecord &r : methodRecords())
        order.push_back(&r.catalogue);
    // Every record contributes its folder, even one whose folder is empty. std::sort is not
    // stable, so entries with equal folderCheck values have no fixed order.
    std::sort(order.begin(), order.end(),
              [](const MethodCatalogEntry *a, const MethodCatalogEntry *b) { return a->folderCheck < b->folderCheck; });
    QStringList folders;
    for (const MethodCatalogEntry *m : order)
        folders << QString::fromUtf8(m->folder);
    return folders;
}

bool *offerFlag(AutomatConfig &cfg, int id)
{
    const MethodCatalogEntry *m = methodInfo(id);
    // The member pointer is applied to the cfg that is passed in, so the flag returned belongs to
    // that configuration and lives only as long as it does.
    return m && m->offer ? &(cfg.*(m->offer)) : nullptr;
}

} // namespace orva

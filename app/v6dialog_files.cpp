// The File menu's commands of the main window and the end of the all-scenes read that an
// export while connected starts. The flows run on the link half (filecommands).

#include "app/filecommands.h"
#include "app/v6dialog.h"

void CV6Dialog::OnSingleImport()
{
    SingleImport(*this);
}

void CV6Dialog::OnSingleExport()
{
    SingleExport(this);
}

void CV6Dialog::OnImportAll()
{
    ImportAll(*this, [this] { OnFactoryPermission(); });
}

void CV6Dialog::OnExportAll()
{
    ExportAll(*this);
}

LRESULT CV6Dialog::OnAllScenesRead(WPARAM, LPARAM)
{
    AllScenesRead(*this);
    return 0;
}

/*
 * Title-name rename dialog: the shared rename dialog built with the title-name caption, warning
 * and prompt.
 */
#include "app/modifytitlenamedlg.h"

#include "app/dialogtexts.h"

CModifyTitleNameDlg::CModifyTitleNameDlg(QWidget *parent)
    : CRenameDlgBase({TEXT_TITLE_NAME_CAPTION, TEXT_TITLE_NAME_WARNING, TEXT_TITLE_NAME_PROMPT},
                     parent)
{
}

/*
 * Channel-name rename dialog: the shared rename dialog with channel-name caption, warning and
 * prompt.
 */
#include "app/modifychnamedlg.h"

#include "app/dialogtexts.h"

CModifyCHNameDlg::CModifyCHNameDlg(QWidget *parent)
    : CRenameDlgBase(
        {TEXT_CHANNEL_NAME_CAPTION, TEXT_CHANNEL_NAME_WARNING, TEXT_CHANNEL_NAME_PROMPT}, parent)
{
}

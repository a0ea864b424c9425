/*
 * Fills the shared texts and buttons through the base, then the warning line.
 */
#include "game/ui/screens/MessageBox1UIView.h"

void MessageBox1UIView::Fill(const OpenMessageBoxCommandParam& param) {
    MessageBox2UIView::Fill(param);
    SetLabel(WarningContent, param.WarningContentString);
}

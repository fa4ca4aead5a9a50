// SPDX-License-Identifier: MIT
#include "toolkit/widgets/savedialog.h"

// Sets the shared file dialog to saving; TFileDialog does the rest.
TSaveDialog::TSaveDialog(QWidget *owner) : TFileDialog(QFileDialog::AcceptSave, owner)
{}

// SPDX-License-Identifier: MIT
#include "toolkit/widgets/opendialog.h"

// Sets the shared file dialog to opening; TFileDialog does the rest.
TOpenDialog::TOpenDialog(QWidget *owner) : TFileDialog(QFileDialog::AcceptOpen, owner)
{}

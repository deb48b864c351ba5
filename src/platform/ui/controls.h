#pragma once

// All ordinary controls, for a window that places many kinds.

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/check_box.h"
#include "platform/ui/controls/drop_down_list.h"
#include "platform/ui/controls/group_box.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/line_edit.h"
#include "platform/ui/controls/link.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/controls/list_view.h"
#include "platform/ui/controls/masked_edit.h"
#include "platform/ui/controls/panel.h"
#include "platform/ui/controls/picture.h"
#include "platform/ui/controls/picture_button.h"
#include "platform/ui/controls/progress_bar.h"
#include "platform/ui/controls/radio_button.h"
#include "platform/ui/controls/text_box.h"
#include "platform/ui/controls/tree_view.h"

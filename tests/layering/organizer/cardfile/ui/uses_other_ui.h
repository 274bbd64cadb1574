#pragma once
#include "organizer/base/ui/creating_dialog.h"
#include "organizer/cardfile/card_store.h"
#include "platform/user/window.h"
#include "organizer/schedule/ui/year_dialogs.h"

#pragma once
#include "organizer/base/messages.h"
#include "organizer/schedule/dates.h"
#include "organizer/shell/ui/main_window.h"
#include "platform/kernel/file.h"
#include "platform/user/window.h"

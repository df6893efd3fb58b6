// The fake main window lives in its header; this file makes the support library.
#include "FakeForm.h"

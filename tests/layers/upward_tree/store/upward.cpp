// A store file reaching up into the rules of a dossier.
#include "dossier/check_report.h"

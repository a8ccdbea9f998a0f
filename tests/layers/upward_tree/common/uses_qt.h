// A toolbox file that uses Qt.
#include <QString>

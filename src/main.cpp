// kelvora: ranks item builds by average damage per second.
#include "con.h"
#include "dialogue.h"

int main() {
    conopen();
    int r = loop();
    int c = conclose();
    return c ? c : r;
}

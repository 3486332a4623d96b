#include "Keeping.h"
#include "Connection.h"
#include "FileKeeping.h"

std::unique_ptr<Keeping> Keeping::of(Connection &c, const Program &program)
{
    if (Engine *e = c.engine())
        return e->keeping(c, program);
    return fileKeeping(c, program);
}

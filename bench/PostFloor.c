/* The least a START update can do: open the database, read the header, lock and read the
   task's index entry, read its record, write both back. Nothing is decoded or checked. */

#define _GNU_SOURCE
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { HeaderSize = 1083, EntrySize = 8, RecordSize = 1024, TaskCount = 256 };

int main(int argc, char** argv)
{
    if (argc < 2)
        return 255;
    const char* task = getenv("TASK");
    const long number = task ? strtol(task, NULL, 10) : 0;
    char name[4096];
    strncpy(name, argv[1], sizeof name - 16);
    name[sizeof name - 16] = 0;
    strcat(name, "ACTMONDB.TB");

    const int fd = open(name, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return 254;
    unsigned char header[HeaderSize], entry[EntrySize], record[RecordSize];
    const off_t entryAt = HeaderSize + number * EntrySize;
    const off_t recordAt = HeaderSize + TaskCount * EntrySize + number * RecordSize;
    struct flock range = {.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = entryAt, .l_len = EntrySize};
    if (pread(fd, header, HeaderSize, 0) != HeaderSize || fcntl(fd, F_OFD_SETLK, &range) != 0 ||
        pread(fd, entry, EntrySize, entryAt) != EntrySize || pread(fd, record, RecordSize, recordAt) != RecordSize)
        return 254;
    entry[0]++;
    record[100] = 'X';
    if (pwrite(fd, entry, EntrySize, entryAt) != EntrySize || pwrite(fd, record, RecordSize, recordAt) != RecordSize)
        return 254;
    close(fd);
    return 0;
}

/* The least `tbtop --once` can do: open the database, read the header, the index in one
   read and every task's record, and print a line for each task. Nothing is decoded. */

#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

enum { HeaderSize = 1083, IndexSize = 2048, RecordSize = 1024, TaskCount = 256 };

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    char name[4096];
    strncpy(name, argv[1], sizeof name - 16);
    name[sizeof name - 16] = 0;
    strcat(name, "ACTMONDB.TB");

    const int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 1;
    unsigned char header[HeaderSize], index[IndexSize], record[RecordSize];
    if (pread(fd, header, HeaderSize, 0) != HeaderSize || pread(fd, index, IndexSize, HeaderSize) != IndexSize)
        return 1;
    for (int task = 0; task < TaskCount; ++task) {
        if (pread(fd, record, RecordSize, HeaderSize + IndexSize + (off_t)task * RecordSize) != RecordSize)
            return 1;
        printf("%3d %.*s\n", task, record[28], (const char*)&record[29]);
    }
    close(fd);
    return 0;
}

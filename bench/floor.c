/* The benchmark's yardstick: the least a program can do to convert one
 * palette slot with the same system calls as palconv and the same output
 * bytes. It checks nothing beyond what changes the calls it makes; it is not
 * a second implementation of the tool and is never installed. */
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

static char *put_number(char *out, unsigned value)
{
    if (value >= 100) {
        *out++ = (char)('0' + value / 100);
    }
    if (value >= 10) {
        *out++ = (char)('0' + value / 10 % 10);
    }
    *out++ = (char)('0' + value % 10);
    return out;
}

int main(int argc, char **argv)
{
    unsigned char slot[68] = {255};
    char text[2048];
    char *out = text;
    struct stat in_stat, out_stat;
    FILE *in, *out_file;
    int offset, i;

    if (argc != 4 || (in = fopen(argv[1], "rb+")) == NULL) {
        return 1;
    }
    setvbuf(in, NULL, _IONBF, 0);
    if (fstat(fileno(in), &in_stat) == 0 && stat(argv[2], &out_stat) == 0 && in_stat.st_ino == out_stat.st_ino) {
        return 1;
    }
    if ((out_file = fopen(argv[2], "wb")) == NULL) {
        return 1;
    }
    setvbuf(out_file, NULL, _IONBF, 0);
    offset = argv[3][0] - '0';
    if (fseek(in, offset * 64L, SEEK_SET) != 0) {
        return 1;
    }
    fread(slot, 1, 64, in);
    memcpy(out, "JASC-PAL\r\n0100\r\n256\r\n", 21);
    out += 21;
    for (i = 0; i < 17; ++i) {
        out = put_number(out, slot[i * 4 + 2]);
        *out++ = ' ';
        out = put_number(out, slot[i * 4 + 1]);
        *out++ = ' ';
        out = put_number(out, slot[i * 4]);
        *out++ = '\r';
        *out++ = '\n';
    }
    for (i = 0; i < 239; ++i) {
        memcpy(out, "0 0 0\r\n", 7);
        out += 7;
    }
    if (fwrite(text, 1, (size_t)(out - text), out_file) != (size_t)(out - text)) {
        return 1;
    }
    fclose(in);
    if (fclose(out_file) != 0) {
        return 1;
    }
    fputs("Done!\n", stdout);
    return 0;
}

/*
 * faultproxy: a TCP proxy on loopback between clients and a server, for tests that need a
 * network that misbehaves. One thread, one poll loop.
 *
 *   faultproxy --target HOST:PORT|/unix/socket [--listen PORT] [--control PORT]
 *
 * Ports 0 (the default) take free ones; the first line on stdout says which:
 *   "listen <port> control <port>".
 *
 * The control port takes one command a line and answers "ok ..." or "error ...":
 *   delay <up-ms> [<down-ms>]  hold what passes for that long (client->server "up",
 *                              server->client "down"; one value sets both)
 *   cut                        close every connection now (new ones are still taken)
 *   refuse on|off              close every connection now and each new one at once
 *   blackhole on|off           take connections but pass nothing either way, nor connect
 *                              new ones onwards; off: everything held goes on
 *   clear                      no delay, no refusal, no blackhole
 *   stats                      "ok connections <open> accepted <n> up <bytes> down <bytes>
 *                              exchanges <n>"; an exchange is what a client sends before
 *                              the server's next answer on that connection (a round trip)
 *   quit                       the proxy ends
 * A write the other side does not take at once is kept: nothing passed is ever dropped,
 * only whole connections are.
 */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#define MAX_CONNS 256
#define MAX_CONTROL 8
#define CHUNK 65536

struct chunk {
    long long due;        /* when it may be written (microseconds, monotonic) */
    size_t len, off;
    struct chunk *next;
    char data[];
};

/* One direction of a connection: read from `from`, queued, written to `to`. */
struct pipe_dir {
    struct chunk *head, *tail;
    size_t queued;
    int eof;              /* `from` has ended: shut `to` for writing once the queue is empty */
};

struct conn {
    int used;
    int client, server;   /* server -1 while not yet connected onwards (blackhole) */
    int connecting;       /* non-blocking connect in progress */
    int asking;           /* the client has sent since the server last answered */
    struct pipe_dir up, down;
};

static struct conn conns[MAX_CONNS];
static int controls[MAX_CONTROL];
static char control_buf[MAX_CONTROL][512];
static size_t control_len[MAX_CONTROL];
static int delay_up, delay_down, refusing, blackhole;
static long long accepted, bytes_up, bytes_down, exchanges;
static char target_host[256], target_port[32], target_path[108];

static long long now_us(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

static void set_nonblock(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

static int listen_on(int port, int *bound)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0), one = 1;
    struct sockaddr_in a;
    socklen_t len = sizeof a;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons((unsigned short)port);
    if (bind(fd, (struct sockaddr *)&a, sizeof a) != 0 || listen(fd, 64) != 0) {
        perror("faultproxy: listen");
        exit(2);
    }
    getsockname(fd, (struct sockaddr *)&a, &len);
    *bound = ntohs(a.sin_port);
    set_nonblock(fd);
    return fd;
}

static void free_queue(struct pipe_dir *d)
{
    while (d->head) {
        struct chunk *n = d->head->next;
        free(d->head);
        d->head = n;
    }
    d->tail = NULL;
    d->queued = 0;
}

static void close_conn(struct conn *c)
{
    if (!c->used)
        return;
    close(c->client);
    if (c->server >= 0)
        close(c->server);
    free_queue(&c->up);
    free_queue(&c->down);
    memset(c, 0, sizeof *c);
}

static void cut_all(void)
{
    for (int i = 0; i < MAX_CONNS; ++i)
        close_conn(&conns[i]);
}

/* Starts the connection onwards; -1 when the target cannot be reached at all. */
static int connect_onwards(struct conn *c)
{
    int fd;
    if (target_path[0]) {
        struct sockaddr_un a;
        memset(&a, 0, sizeof a);
        a.sun_family = AF_UNIX;
        memcpy(a.sun_path, target_path, sizeof a.sun_path);
        fd = socket(AF_UNIX, SOCK_STREAM, 0);
        set_nonblock(fd);
        if (connect(fd, (struct sockaddr *)&a, sizeof a) != 0 && errno != EINPROGRESS && errno != EAGAIN) {
            close(fd);
            return -1;
        }
    } else {
        struct addrinfo hints, *res = NULL;
        memset(&hints, 0, sizeof hints);
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        if (getaddrinfo(target_host, target_port, &hints, &res) != 0 || !res)
            return -1;
        fd = socket(res->ai_family, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        set_nonblock(fd);
        if (connect(fd, res->ai_addr, res->ai_addrlen) != 0 && errno != EINPROGRESS) {
            close(fd);
            freeaddrinfo(res);
            return -1;
        }
        freeaddrinfo(res);
    }
    c->server = fd;
    c->connecting = 1;
    return 0;
}

static void take_connection(int lfd)
{
    int fd = accept(lfd, NULL, NULL);
    if (fd < 0)
        return;
    ++accepted;
    if (refusing) {
        close(fd);
        return;
    }
    int slot = -1;
    for (int i = 0; i < MAX_CONNS; ++i)
        if (!conns[i].used) {
            slot = i;
            break;
        }
    if (slot < 0) {
        close(fd);
        return;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    set_nonblock(fd);
    struct conn *c = &conns[slot];
    memset(c, 0, sizeof *c);
    c->used = 1;
    c->client = fd;
    c->server = -1;
    if (!blackhole && connect_onwards(c) != 0)
        close_conn(c);
}

/* Reads what `from` has into the direction's queue; 0 when the connection must go. */
static int pump_in(int from, struct pipe_dir *d, int delay, long long *count)
{
    char buf[CHUNK];
    ssize_t n = read(from, buf, sizeof buf);
    if (n == 0) {
        d->eof = 1;
        return 1;
    }
    if (n < 0)
        return errno == EAGAIN || errno == EINTR;
    struct chunk *ch = malloc(sizeof *ch + (size_t)n);
    ch->due = now_us() + (long long)delay * 1000;
    ch->len = (size_t)n;
    ch->off = 0;
    ch->next = NULL;
    memcpy(ch->data, buf, (size_t)n);
    if (d->tail)
        d->tail->next = ch;
    else
        d->head = ch;
    d->tail = ch;
    d->queued += (size_t)n;
    *count += n;
    return 1;
}

/* Writes what is due of the queue to `to`; 0 when the connection must go. */
static int pump_out(int to, struct pipe_dir *d, long long t)
{
    while (d->head && d->head->due <= t) {
        struct chunk *ch = d->head;
        ssize_t n = write(to, ch->data + ch->off, ch->len - ch->off);
        if (n < 0)
            return errno == EAGAIN || errno == EINTR;
        ch->off += (size_t)n;
        d->queued -= (size_t)n;
        if (ch->off < ch->len)
            return 1;
        d->head = ch->next;
        if (!d->head)
            d->tail = NULL;
        free(ch);
    }
    if (!d->head && d->eof == 1) {
        shutdown(to, SHUT_WR);
        d->eof = 2;
    }
    return 1;
}

static void reply(int fd, const char *text)
{
    ssize_t r = write(fd, text, strlen(text));
    (void)r;
}

static int open_connections(void)
{
    int n = 0;
    for (int i = 0; i < MAX_CONNS; ++i)
        n += conns[i].used;
    return n;
}

static int command(int fd, char *line)
{
    char word[32] = "", arg[32] = "", arg2[32] = "";
    int parts = sscanf(line, "%31s %31s %31s", word, arg, arg2);
    if (parts < 1)
        return 1;
    if (!strcmp(word, "delay") && parts >= 2) {
        delay_up = atoi(arg);
        delay_down = parts >= 3 ? atoi(arg2) : delay_up;
    } else if (!strcmp(word, "cut")) {
        cut_all();
    } else if (!strcmp(word, "refuse") && parts == 2) {
        refusing = !strcmp(arg, "on");
        if (refusing)
            cut_all();
    } else if (!strcmp(word, "blackhole") && parts == 2) {
        blackhole = !strcmp(arg, "on");
        if (!blackhole)   /* what was held goes on, and the connections taken meanwhile go onwards */
            for (int i = 0; i < MAX_CONNS; ++i)
                if (conns[i].used && conns[i].server < 0 && connect_onwards(&conns[i]) != 0)
                    close_conn(&conns[i]);
    } else if (!strcmp(word, "clear")) {
        delay_up = delay_down = 0;
        refusing = 0;
        if (blackhole) {
            char off[] = "blackhole off";
            command(-1, off);
        }
    } else if (!strcmp(word, "stats")) {
        char out[200];
        snprintf(out, sizeof out, "ok connections %d accepted %lld up %lld down %lld exchanges %lld\n",
                 open_connections(), accepted, bytes_up, bytes_down, exchanges);
        if (fd >= 0)
            reply(fd, out);
        return 1;
    } else if (!strcmp(word, "quit")) {
        if (fd >= 0)
            reply(fd, "ok\n");
        return 0;
    } else {
        if (fd >= 0)
            reply(fd, "error unknown command\n");
        return 1;
    }
    if (fd >= 0)
        reply(fd, "ok\n");
    return 1;
}

static void parse_target(const char *t)
{
    if (t[0] == '/') {
        strncpy(target_path, t, sizeof target_path - 1);
        return;
    }
    const char *colon = strrchr(t, ':');
    if (!colon) {
        fprintf(stderr, "faultproxy: --target HOST:PORT or a socket path\n");
        exit(2);
    }
    snprintf(target_host, sizeof target_host, "%.*s", (int)(colon - t), t);
    snprintf(target_port, sizeof target_port, "%s", colon + 1);
}

int main(int argc, char **argv)
{
    int listen_port = 0, control_port = 0;
    const char *target = NULL;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--target"))
            target = argv[i + 1];
        else if (!strcmp(argv[i], "--listen"))
            listen_port = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--control"))
            control_port = atoi(argv[i + 1]);
    }
    if (!target) {
        fprintf(stderr, "usage: faultproxy --target HOST:PORT|/socket [--listen PORT] [--control PORT]\n");
        return 2;
    }
    parse_target(target);
    signal(SIGPIPE, SIG_IGN);
    for (int i = 0; i < MAX_CONTROL; ++i)
        controls[i] = -1;
    int lp, cp;
    int lfd = listen_on(listen_port, &lp), cfd = listen_on(control_port, &cp);
    printf("listen %d control %d\n", lp, cp);
    fflush(stdout);

    struct pollfd fds[2 + MAX_CONTROL + 2 * MAX_CONNS];
    int owner[2 + MAX_CONTROL + 2 * MAX_CONNS];   /* what each entry is: -2 listen, -3 control listen, -(10+k) control k, conn*2(+1 server) */
    for (;;) {
        long long t = now_us();
        int n = 0;
        long long timeout = -1;   /* microseconds; -1: none */
        fds[n] = (struct pollfd){lfd, POLLIN, 0};
        owner[n++] = -2;
        fds[n] = (struct pollfd){cfd, POLLIN, 0};
        owner[n++] = -3;
        for (int k = 0; k < MAX_CONTROL; ++k)
            if (controls[k] >= 0) {
                fds[n] = (struct pollfd){controls[k], POLLIN, 0};
                owner[n++] = -(10 + k);
            }
        for (int i = 0; i < MAX_CONNS; ++i) {
            struct conn *c = &conns[i];
            if (!c->used)
                continue;
            short ce = 0, se = 0;
            if (!blackhole) {
                /* Read no more while much waits to be written: the sender is slowed, nothing lost. */
                if (!c->up.eof && c->up.queued < 4 * CHUNK && !c->connecting)
                    ce |= POLLIN;
                if (c->server >= 0 && !c->down.eof && c->down.queued < 4 * CHUNK && !c->connecting)
                    se |= POLLIN;
                if (c->connecting)
                    se |= POLLOUT;
                struct chunk *u = c->up.head, *d = c->down.head;
                if (u && !c->connecting) {
                    if (u->due <= t)
                        se |= POLLOUT;
                    else if (timeout < 0 || u->due - t < timeout)
                        timeout = u->due - t;
                }
                if (d) {
                    if (d->due <= t)
                        ce |= POLLOUT;
                    else if (timeout < 0 || d->due - t < timeout)
                        timeout = d->due - t;
                }
            }
            fds[n] = (struct pollfd){c->client, ce, 0};
            owner[n++] = i * 2;
            if (c->server >= 0) {
                fds[n] = (struct pollfd){c->server, se, 0};
                owner[n++] = i * 2 + 1;
            }
        }
        struct timespec wait = {(time_t)(timeout / 1000000), (long)(timeout % 1000000) * 1000};
        if (ppoll(fds, (nfds_t)n, timeout < 0 ? NULL : &wait, NULL) < 0 && errno != EINTR)
            return 1;
        t = now_us();
        for (int k = 0; k < n; ++k) {
            if (!fds[k].revents)
                continue;
            int who = owner[k];
            if (who == -2) {
                take_connection(lfd);
            } else if (who == -3) {
                int fd = accept(cfd, NULL, NULL);
                int slot = -1;
                for (int s = 0; s < MAX_CONTROL && fd >= 0; ++s)
                    if (controls[s] < 0) {
                        slot = s;
                        break;
                    }
                if (slot < 0) {
                    if (fd >= 0)
                        close(fd);
                } else {
                    controls[slot] = fd;
                    control_len[slot] = 0;
                }
            } else if (who <= -10) {
                int s = -(who + 10);
                ssize_t r = read(controls[s], control_buf[s] + control_len[s], sizeof control_buf[s] - 1 - control_len[s]);
                if (r <= 0) {
                    close(controls[s]);
                    controls[s] = -1;
                    continue;
                }
                control_len[s] += (size_t)r;
                control_buf[s][control_len[s]] = 0;
                char *nl;
                while ((nl = strchr(control_buf[s], '\n'))) {
                    *nl = 0;
                    if (!command(controls[s], control_buf[s]))
                        return 0;
                    size_t rest = control_len[s] - (size_t)(nl + 1 - control_buf[s]);
                    memmove(control_buf[s], nl + 1, rest + 1);
                    control_len[s] = rest;
                }
                if (control_len[s] >= sizeof control_buf[s] - 1)
                    control_len[s] = 0;   /* a line too long for any command */
            } else {
                struct conn *c = &conns[who / 2];
                if (!c->used)
                    continue;   /* cut by an earlier entry of this round */
                int ok = 1;
                if (who % 2 == 0) {
                    if (fds[k].revents & POLLIN) {
                        const long long before = bytes_up;
                        ok = pump_in(c->client, &c->up, delay_up, &bytes_up);
                        if (bytes_up > before && !c->asking) {
                            c->asking = 1;
                            ++exchanges;
                        }
                    }
                    if (ok && (fds[k].revents & POLLOUT))
                        ok = pump_out(c->client, &c->down, t);
                    if (fds[k].revents & (POLLERR | POLLHUP | POLLNVAL) && !(fds[k].revents & POLLIN))
                        ok = 0;
                } else {
                    if (c->connecting && (fds[k].revents & (POLLOUT | POLLERR | POLLHUP))) {
                        int err = 0;
                        socklen_t len = sizeof err;
                        getsockopt(c->server, SOL_SOCKET, SO_ERROR, &err, &len);
                        c->connecting = 0;
                        if (err)
                            ok = 0;
                    } else {
                        if (fds[k].revents & POLLIN) {
                            const long long before = bytes_down;
                            ok = pump_in(c->server, &c->down, delay_down, &bytes_down);
                            if (bytes_down > before)
                                c->asking = 0;
                        }
                        if (ok && (fds[k].revents & POLLOUT))
                            ok = pump_out(c->server, &c->up, t);
                        if (fds[k].revents & (POLLERR | POLLHUP | POLLNVAL) && !(fds[k].revents & POLLIN))
                            ok = 0;
                    }
                }
                /* Both sides ended and everything passed: the connection is done. */
                if (ok && c->up.eof == 2 && c->down.eof == 2)
                    ok = 0;
                if (!ok)
                    close_conn(c);
            }
        }
        /* Writes that came due without a poll event of their own (a delay ran out). */
        if (!blackhole)
            for (int i = 0; i < MAX_CONNS; ++i) {
                struct conn *c = &conns[i];
                if (!c->used)
                    continue;
                if ((c->server >= 0 && !c->connecting && !pump_out(c->server, &c->up, t)) || !pump_out(c->client, &c->down, t))
                    close_conn(c);
            }
    }
}

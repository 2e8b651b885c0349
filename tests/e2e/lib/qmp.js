'use strict';
// QEMU's machine protocol (QMP) over the process's standard input and
// output: one JSON object a line each way. Commands are answered in order;
// events are passed to a listener.
class Qmp {
  constructor(input, output) {
    this.input = input;
    this.pending = [];
    this.buffer = '';
    this.closed = null;
    this.onEvent = () => {};
    output.setEncoding('utf8');
    output.on('data', (text) => this.receive(text));
  }

  receive(text) {
    this.buffer += text;
    for (let end = this.buffer.indexOf('\n'); end >= 0; end = this.buffer.indexOf('\n')) {
      const line = this.buffer.slice(0, end).trim();
      this.buffer = this.buffer.slice(end + 1);
      if (!line) continue;
      const message = JSON.parse(line);
      if ('return' in message || 'error' in message) {
        const call = this.pending.shift();
        if (!call) continue;
        if ('error' in message) call.reject(new Error(`QMP ${call.command}: ${message.error.desc}`));
        else call.resolve(message.return);
      } else if (message.event) {
        this.onEvent(message);
      }
    }
  }

  // Sends one command; resolves with its answer.
  command(execute, args) {
    if (this.closed) return Promise.reject(this.closed);
    return new Promise((resolve, reject) => {
      this.pending.push({ command: execute, resolve, reject });
      this.input.write(`${JSON.stringify(args ? { execute, arguments: args } : { execute })}\n`);
    });
  }

  // A command of the human monitor; resolves with its text.
  human(commandLine) {
    return this.command('human-monitor-command', { 'command-line': commandLine });
  }

  // Every command not yet answered fails with `error`, and so does every later one.
  close(error) {
    if (this.closed) return;
    this.closed = error;
    for (const call of this.pending) call.reject(error);
    this.pending = [];
  }
}

module.exports = { Qmp };

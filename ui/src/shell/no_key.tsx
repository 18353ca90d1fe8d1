// The page a browser shows when the bridge's address was opened without the
// run's key (copied from the address bar, or typed): nothing on it could
// reach the game, so it says where the working address is instead.

import { Button } from "../kit/buttons";

export function NoKeyPage() {
  return (
    <main className="no-key">
      <div className="no-key-card">
        <h1>This page can't reach the game</h1>
        <p>
          The game only answers the address it printed when it started, which ends in <code>#key=…</code>. Open the
          address that <code>scripts/run</code> printed in its terminal, in this browser on this machine.
        </p>
        <p>
          If the game has stopped, start it again with <code>scripts/run</code>: it prints a new address.
        </p>
        <Button onClick={() => window.location.reload()}>Reload</Button>
      </div>
    </main>
  );
}

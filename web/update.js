// Says, in one line, that a newer release of the page is ready, with a
// button that moves to it. The page never reloads by itself: that would
// throw away a record half typed.

// Calls offer(worker) once a newer worker is ready while an older one keeps
// this page: at once, or when the newer one has installed.
function whenWaiting(registration, offer) {
    const kept = () => navigator.serviceWorker.controller !== null;
    if (registration.waiting && kept()) offer(registration.waiting);
    const watch = (worker) => {
        worker?.addEventListener('statechange', () => {
            if (worker.state === 'installed' && kept()) offer(worker);
        });
    };
    watch(registration.installing);
    registration.addEventListener('updatefound', () => watch(registration.installing));
}

export function offerUpdate(registration) {
    whenWaiting(registration, (worker) => {
        document.getElementById('update')?.remove();
        const notice = document.createElement('p');
        notice.id = 'update';
        notice.setAttribute('role', 'status');
        notice.innerHTML =
            'È pronta una nuova versione di libro. / ' +
            '<span lang="en">A new version of libro is ready.</span> ' +
            '<button type="button">Aggiorna / <span lang="en">Update</span></button>';
        // The new worker takes the page over when asked, and the page
        // reloads once it has.
        notice.querySelector('button').addEventListener('click', () => {
            navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
            worker.postMessage({ type: 'skip-waiting' });
        });
        document.getElementById('status').after(notice);
    });
}

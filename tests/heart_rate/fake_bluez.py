#!/usr/bin/python3
"""A heart-rate strap and a bike behind a fake BlueZ on a private bus, driven line by line.

Starts a private dbus-daemon and, unless --no-bluez, python-dbusmock's bluez5 template on it,
then prints "bus ADDRESS". With --refuse the bus denies BlueZ's object manager to everyone, as
a bus policy may. Each command read from standard input is answered by one line:
"ok", "ok VALUE" or "error TEXT". End of input or "quit" stops the bus.

  adapter [off]              an adapter hci0, powered or not
  strap ADDRESS connected|paired|known
                             a device offering the heart-rate service; connected means with
                             its GATT objects and services resolved
  bike ADDRESS connected|paired|known SERVICES
                             a second device offering SERVICES, split by commas: ftms
                             (Fitness Machine), cp (Cycling Power), csc (Cycling Speed and
                             Cadence), hr (Heart Rate), each with its characteristics and
                             descriptors as BlueZ 5.66 exports them
  up                         the strap connects: GATT objects at fresh paths, resolved
  down [keep]                the link is lost; the GATT objects go unless keep
  value HEX                  a measurement notified as BlueZ does (PropertiesChanged Value)
  vanish                     the strap's device object goes
  refuse METHOD              Connect, StartNotify or StartDiscovery fails (org.bluez.Error.Failed,
                             as Connect does while the strap is out of range) until allowed
  allow METHOD               it works again
  bike up|down|vanish|refuse|allow ...
                             the same of the bike
  bike value SERVICE HEX     the measurement of one of the bike's services notified
  bike flood SERVICE HEX COUNT
                             that measurement COUNT times, as fast as the bus takes them
  noise                      a property of the adapter changes, as BlueZ's objects' do all along
  restart                    BlueZ ends and starts again, knowing nothing
  await METHOD COUNT         until METHOD was called COUNT times in all (10 s at most)
  count METHOD               how often METHOD was called
  args METHOD                the arguments of its last call
"""
import os
import subprocess
import sys
import tempfile

import dbus
import dbus.mainloop.glib
from dbusmock import DBusTestCase
from gi.repository import GLib

MOCK = 'org.freedesktop.DBus.Mock'
OM = 'org.freedesktop.DBus.ObjectManager'
DEVICE = 'org.bluez.Device1'
SERVICE = 'org.bluez.GattService1'
CHAR = 'org.bluez.GattCharacteristic1'
DESC = 'org.bluez.GattDescriptor1'
ADAPTER = '/org/bluez/hci0'


def uuid16(short):
    return f'0000{short:04x}-0000-1000-8000-00805f9b34fb'


CCC = uuid16(0x2902)
# Each service's characteristics as (UUID, flags), its measurement first; a characteristic
# that notifies or indicates has a Client Characteristic Configuration descriptor.
SERVICES = {
    'hr': (0x180d, [(0x2a37, ['notify']), (0x2a38, ['read'])]),
    'ftms': (0x1826, [(0x2ad2, ['notify']), (0x2acc, ['read']), (0x2ad3, ['read', 'notify']),
                      (0x2ad6, ['read']), (0x2ad8, ['read']), (0x2ad9, ['write', 'indicate']),
                      (0x2ada, ['notify'])]),
    'cp': (0x1818, [(0x2a63, ['notify']), (0x2a65, ['read']), (0x2a5d, ['read']),
                    (0x2a66, ['write', 'indicate'])]),
    'csc': (0x1816, [(0x2a5b, ['notify']), (0x2a5c, ['read']), (0x2a5d, ['read']),
                     (0x2a55, ['write', 'indicate'])]),
    'info': (0x180a, [(0x2a29, ['read'])]),
}

START_NOTIFY = '''
if self.props['org.bluez.GattCharacteristic1']['Notifying']:
    raise dbus.exceptions.DBusException('Operation already in progress',
                                        name='org.bluez.Error.InProgress')
self.UpdateProperties('org.bluez.GattCharacteristic1', {'Notifying': dbus.Boolean(True)})
'''
REFUSING = '''<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="mandatory">
    <deny send_destination="org.bluez" send_interface="org.freedesktop.DBus.ObjectManager"/>
  </policy>
</busconfig>
'''
STOP_NOTIFY = "self.UpdateProperties('org.bluez.GattCharacteristic1', {'Notifying': dbus.Boolean(False)})"
START_DISCOVERY = "self.UpdateProperties('org.bluez.Adapter1', {'Discovering': dbus.Boolean(True)})"
FAILING = ("raise dbus.exceptions.DBusException('le-connection-abort-by-local', "
           "name='org.bluez.Error.Failed')")


class Device:
    """One device of the fake BlueZ, with its GATT objects while connected."""

    def __init__(self, bluez, address, state, services, name):
        self.bluez = bluez
        self.services = services
        self.path = ADAPTER + '/dev_' + address.replace(':', '_')
        self.gatt = []  # (path, interface), in the order BlueZ exports them
        self.measurements = {}  # service name: its measurement's path
        self.handle = 0x0c
        uuids = [uuid16(0x1800), uuid16(0x1801), uuid16(0x180a)]
        uuids += [uuid16(SERVICES[s][0]) for s in services]
        props = {
            'Address': address, 'AddressType': 'random', 'Name': name, 'Alias': name,
            'UUIDs': dbus.Array(uuids, signature='s'),
            'Paired': state != 'known', 'Connected': False, 'Trusted': False,
            'Blocked': False, 'ServicesResolved': False, 'LegacyPairing': False,
            'Adapter': dbus.ObjectPath(ADAPTER),
        }
        bluez.mock('/').AddObject(self.path, DEVICE, props, [
            ('Connect', '', '', ''), ('Disconnect', '', '', ''), ('Pair', '', '', '')])
        bluez.added(self.path, DEVICE, props)
        if state == 'connected':
            self.up()

    def export(self, path, interface, props, methods):
        self.bluez.mock('/').AddObject(path, interface, props, methods)
        self.bluez.added(path, interface, props)
        self.gatt.append((path, interface))

    def export_service(self, name):
        short, characteristics = SERVICES[name]
        service = f'{self.path}/service{self.handle:04x}'
        self.export(service, SERVICE, {
            'UUID': uuid16(short), 'Primary': True, 'Device': dbus.ObjectPath(self.path),
            'Includes': dbus.Array([], signature='o'), 'Handle': dbus.UInt16(self.handle)}, [])
        handle = self.handle + 1
        for uuid, flags in characteristics:
            char = f'{service}/char{handle:04x}'
            props = {'UUID': uuid16(uuid), 'Service': dbus.ObjectPath(service),
                     'Value': dbus.Array([], signature='y'),
                     'Flags': dbus.Array(flags, signature='s'),
                     'Handle': dbus.UInt16(handle + 1), 'MTU': dbus.UInt16(247)}
            methods = [('ReadValue', 'a{sv}', 'ay', 'ret = []'),
                       ('WriteValue', 'aya{sv}', '', '')]
            notifies = 'notify' in flags or 'indicate' in flags
            if notifies:
                props['Notifying'] = False
                props['NotifyAcquired'] = False
                methods += [('StartNotify', '', '', START_NOTIFY),
                            ('StopNotify', '', '', STOP_NOTIFY)]
            self.export(char, CHAR, props, methods)
            if not self.measurements.get(name):
                self.measurements[name] = char
            handle += 2
            if notifies:
                desc = f'{char}/desc{handle:04x}'
                self.export(desc, DESC, {'UUID': CCC, 'Characteristic': dbus.ObjectPath(char),
                                         'Value': dbus.Array([], signature='y'),
                                         'Handle': dbus.UInt16(handle)},
                            [('ReadValue', 'a{sv}', 'ay', 'ret = []')])
                handle += 1
        self.handle = (handle + 3) // 4 * 4

    def up(self):
        if not self.gatt:
            for name in self.services + ['info']:
                self.export_service(name)
        device = self.bluez.mock(self.path)
        device.UpdateProperties(DEVICE, {'Connected': True})
        device.UpdateProperties(DEVICE, {'ServicesResolved': True})

    def down(self, keep=''):
        device = self.bluez.mock(self.path)
        device.UpdateProperties(DEVICE, {'ServicesResolved': False})
        device.UpdateProperties(DEVICE, {'Connected': False})
        if keep != 'keep':
            self.drop_gatt()

    def drop_gatt(self):
        for path, interface in reversed(self.gatt):
            self.bluez.mock('/').RemoveObject(path)
            self.bluez.mock('/').EmitSignal(
                OM, 'InterfacesRemoved', 'oas',
                [dbus.ObjectPath(path), dbus.Array([interface], signature='s')])
        self.gatt = []
        self.measurements = {}

    def value(self, service, text):
        data = dbus.Array(bytes.fromhex(text), signature='y')
        self.bluez.mock(self.measurements[service]).UpdateProperties(CHAR, {'Value': data})

    def flood(self, service, text, count):
        data = dbus.Array(bytes.fromhex(text), signature='y')
        mock = self.bluez.mock(self.measurements[service])
        for _ in range(int(count)):
            mock.UpdateProperties(CHAR, {'Value': data})

    def vanish(self):
        self.drop_gatt()
        self.bluez.mock('/').RemoveObject(self.path)
        self.bluez.mock('/').EmitSignal(
            OM, 'InterfacesRemoved', 'oas',
            [dbus.ObjectPath(self.path), dbus.Array([DEVICE], signature='s')])

    def callable(self, method):
        """The objects, interface and working code of a method refuse can make fail."""
        if method == 'Connect':
            return [self.path], DEVICE, ''
        return list(self.measurements.values()), CHAR, START_NOTIFY

    def refuse(self, method):
        paths, interface, _ = self.callable(method)
        for path in paths:
            self.bluez.mock(path).AddMethod(interface, method, '', '', FAILING)

    def allow(self, method):
        paths, interface, code = self.callable(method)
        for path in paths:
            self.bluez.mock(path).AddMethod(interface, method, '', '', code)


class Bluez:
    def __init__(self, bus):
        self.bus = bus
        self.root = bus.get_object('org.bluez', '/')
        self.devices = {}
        self.calls = {}
        self.last = {}
        bus.add_signal_receiver(self.called, 'MethodCalled', MOCK, 'org.bluez', None)

    def called(self, name, args):
        self.calls[str(name)] = self.calls.get(str(name), 0) + 1
        self.last[str(name)] = args

    def mock(self, path):
        return dbus.Interface(self.bus.get_object('org.bluez', path), MOCK)

    def added(self, path, interface, props):
        self.mock('/').EmitSignal(OM, 'InterfacesAdded', 'oa{sa{sv}}',
                                  [dbus.ObjectPath(path),
                                   dbus.Dictionary({interface: dbus.Dictionary(props, signature='sv')},
                                                   signature='sa{sv}')])

    def adapter(self, state=''):
        self.root.AddAdapter('hci0', 'rig', dbus_interface='org.bluez.Mock')
        if state == 'off':
            self.mock(ADAPTER).UpdateProperties('org.bluez.Adapter1', {'Powered': False})

    def strap(self, address, state):
        self.devices['strap'] = Device(self, address, state, ['hr'], 'Strap')

    def bike(self, address, state, services):
        self.devices['bike'] = Device(self, address, state, services.split(','), 'Bike')

    def noise(self):
        self.mock(ADAPTER).UpdateProperties('org.bluez.Adapter1', {'Alias': 'rig'})

    def run(self, words):
        """A command about a device: the bike's when it starts with "bike", else the strap's."""
        target = 'strap'
        if words[0] == 'bike' and len(words) > 1 and ':' not in words[1]:
            target, words = 'bike', words[1:]
        if words[0] in ('strap', 'bike', 'adapter', 'noise'):
            getattr(self, words[0])(*words[1:])
            return
        if words[0] in ('refuse', 'allow') and words[1] == 'StartDiscovery':
            code = FAILING if words[0] == 'refuse' else START_DISCOVERY
            self.mock(ADAPTER).AddMethod('org.bluez.Adapter1', 'StartDiscovery', '', '', code)
            return
        if words[0] == 'value' and target == 'strap':
            words = ['value', 'hr'] + words[1:]
        getattr(self.devices[target], words[0])(*words[1:])

    def settle(self):
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def wait(self, method, count):
        context = GLib.MainContext.default()
        timed_out = []
        source = GLib.timeout_add(10000, lambda: timed_out.append(True))
        while self.calls.get(method, 0) < count and not timed_out:
            context.iteration(True)
        if not timed_out:
            GLib.source_remove(source)
        return self.calls.get(method, 0) >= count


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    folder = os.environ.get('TMPDIR', '/tmp')
    config = ['--session']
    if '--refuse' in sys.argv:
        policy = tempfile.NamedTemporaryFile('w', suffix='.conf', dir=folder, delete=False)
        policy.write(REFUSING)
        policy.close()
        config = ['--config-file=' + policy.name]
    daemon = subprocess.Popen(['dbus-daemon', '--nofork', '--print-address=1',
                               '--address=unix:dir=' + folder] + config,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              universal_newlines=True)
    address = daemon.stdout.readline().strip()
    if '--refuse' in sys.argv:
        os.unlink(policy.name)  # read at the start
    os.environ['DBUS_SYSTEM_BUS_ADDRESS'] = address
    mock = None
    bluez = None

    def start_bluez():
        started = subprocess.Popen([sys.executable, '-m', 'dbusmock', '--system', '--template',
                                    'bluez5'], stdout=subprocess.DEVNULL)
        DBusTestCase.wait_for_bus_object('org.bluez', '/', system_bus=True)
        return started, Bluez(dbus.bus.BusConnection(address))

    try:
        if '--no-bluez' not in sys.argv:
            mock, bluez = start_bluez()
        print('bus ' + address, flush=True)
        for line in sys.stdin:
            words = line.split()
            if not words:
                continue
            if words[0] == 'quit':
                break
            try:
                bluez.settle()
                answer = 'ok'
                if words[0] == 'await':
                    if not bluez.wait(words[1], int(words[2])):
                        answer = f'error {words[1]} called {bluez.calls.get(words[1], 0)} times'
                elif words[0] == 'count':
                    answer = f'ok {bluez.calls.get(words[1], 0)}'
                elif words[0] == 'args':
                    answer = f'ok {bluez.last.get(words[1])!r}'
                elif words[0] == 'restart':
                    mock.terminate()
                    mock.wait()
                    mock, bluez = start_bluez()
                else:
                    bluez.run(words)
            except Exception as error:  # the test reads it
                answer = 'error ' + str(error).replace('\n', ' ')
            print(answer, flush=True)
    finally:
        if mock:
            mock.terminate()
            mock.wait()
        daemon.terminate()
        daemon.wait()


main()
